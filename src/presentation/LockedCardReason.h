#pragma once
// An upgrade card that cannot be bought yet says why where its blurb goes
// ("Hire a helper first"), and shows its blurb again once it is on sale.
#include <string>

#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;
class Button;
class TextLabel;

class LockedCardReason : public Component {
public:
    static void Describe(Fields<LockedCardReason>& f);

    // The card's buy button: the card is locked while the button takes no
    // taps and `soldOut` is hidden.
    Ref<Button> buyButton;
    Ref<GameObject> soldOut;
    Ref<TextLabel> blurb;
    std::string reason;

    void Start() override;
    void LateUpdate() override;

private:
    std::string onSale_;
};

}  // namespace lc
