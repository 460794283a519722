/*
 * Clears the shared current character when that same character is destroyed.
 */
#include "state/PlayerCharacter.h"

namespace lc {

InstanceSlot<PlayerCharacter> PlayerCharacter::current;

PlayerCharacter::~PlayerCharacter() {
    if (current == this) current = nullptr;
}

}  // namespace lc
