/*
 * Switches a card's label between its original text and `reason`, judging each frame by the buy
 * button and the sold-out object.
 */
#include "presentation/LockedCardReason.h"

#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace lc {

void LockedCardReason::Describe(Fields<LockedCardReason>& f) {
    f.field("buyButton", &LockedCardReason::buyButton);
    f.field("soldOut", &LockedCardReason::soldOut);
    f.field("blurb", &LockedCardReason::blurb);
    f.field("reason", &LockedCardReason::reason);
}
LC_REGISTER_COMPONENT(LockedCardReason)

void LockedCardReason::Start() {
    // Captured before LateUpdate can overwrite the label, as this copy is what restores the text
    // later.
    if (const TextLabel* label = blurb.get()) onSale_ = label->text;
}

void LockedCardReason::LateUpdate() {
    TextLabel* label = blurb.get();
    const Button* button = buyButton.get();
    if (!label || !button) return;
    const GameObject* done = soldOut.get();
    // A disabled button counts as locked only while `soldOut` is unset or inactive; a sold-out
    // card keeps its original text.
    const bool locked = !button->interactable && !(done && done->activeSelf());
    const std::string& wanted = locked ? reason : onSale_;
    if (label->text != wanted) label->SetText(wanted);
}

}  // namespace lc
