#pragma once
// The direction arrow by the player: it turns towards whatever the tutorial
// wants the player to go to next.
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class ArrowLookAt : public Component {
public:
    static void Describe(Fields<ArrowLookAt>& f);

    // Where the first computer stands.
    Ref<GameObject> firstComputerTarget;
    // The money lying on the floor.
    Ref<GameObject> groundCashTarget;
    // The cashier desk.
    Ref<GameObject> cashierTarget;

    void Update() override;

private:
    void Face(const Ref<GameObject>& target);
};

}  // namespace lc
