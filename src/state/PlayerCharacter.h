#pragma once
// What the cafe's customers, prompts and purchases ask of the player's
// character. It is declared down here so that they need not know the
// player's class, which sits above them; the player's controller is the one
// implementation.
#include <functional>

#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"

namespace lc {

class PlayerCharacter : public Component {
public:
    // The character of the running World, set by its first frame.
    static InstanceSlot<PlayerCharacter> current;

    ~PlayerCharacter() override;

    // Stops the walk on the spot, so that a freeze shows the character standing.
    virtual void SetMovementVector() = 0;
    // The walk/stand change over `seconds`; `then` runs at its end while the
    // character is still there.
    virtual void BlendChange(float from, float to, float seconds, std::function<void()> then) = 0;
    // The container cash and banknotes fly in.
    virtual GameObject* CashInFlightParent() const = 0;
    // The banknote that streams to a pad being paid.
    virtual const GameObject* BanknoteTemplate() const = 0;
    // The upgrade panel closed: the next step into the upgrade area opens it again.
    virtual void UpgradePanelClosed() = 0;
    // Only the freeze owner calls this, whenever its holders change.
    virtual void ShowFrozen(bool frozen) = 0;
};

}  // namespace lc
