/*
 * Keeps the list of holders freezing the player; Hold and Release change it, then tell the current
 * character, if there is one.
 */
#include "state/PlayerFreezes.h"

#include <algorithm>

#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"
#include "state/PlayerCharacter.h"

namespace lc {

FreezeHolder FreezeHolder::PlayStart(const Component& customer) {
    const ObjectHandle h = customer.gameObject().handle();
    // Generation goes in the upper 32 bits and index in the lower: generation 2, index 5 gives
    // 0x200000005.
    return {FreezeKind::PlayStart, (static_cast<std::uint64_t>(h.generation) << 32) | h.index};
}

PlayerFreezes& PlayerFreezes::Of(const Component& caller) { return caller.world().services().Get<PlayerFreezes>(); }

void PlayerFreezes::Hold(const FreezeHolder& holder) {
    // A holder is listed once however often it holds, so a single Release drops it.
    if (!Holds(holder)) holders_.push_back(holder);
    ShowOnPlayer();
}

void PlayerFreezes::Release(const FreezeHolder& holder) {
    std::erase(holders_, holder);
    ShowOnPlayer();
}

bool PlayerFreezes::Holds(const FreezeHolder& holder) const {
    return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
}

void PlayerFreezes::ShowOnPlayer() const {
    if (PlayerCharacter* player = PlayerCharacter::current) player->ShowFrozen(Frozen());
}

}  // namespace lc
