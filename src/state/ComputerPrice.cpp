/*
 * Records what is owed on a pad and writes it to the label in one step, so the two stay equal.
 */
#include "state/ComputerPrice.h"

#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"
#include "state/SceneHelpers.h"

namespace lc {

void ComputerPrice::Describe(Fields<ComputerPrice>& f) { f.field("computerPrice", &ComputerPrice::computerPrice); }

LC_REGISTER_COMPONENT(ComputerPrice)

void ComputerPrice::ShowOwed(int owed) {
    owed_ = owed;
    scene::SetText(scene::ChildAt(&gameObject(), 0, "price label"), owed);
}

// No pad means nothing to do; a pad without a price shows the sum but stores none.
void ComputerPrice::ShowOwedOn(const GameObject* pad, int owed) {
    if (!pad) return;
    if (auto* price = pad->GetComponent<ComputerPrice>())
        price->ShowOwed(owed);
    else
        scene::SetText(scene::ChildAt(pad, 0, "price label"), owed);
}

}  // namespace lc
