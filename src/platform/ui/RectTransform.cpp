/*
 * Lists the scene-file fields of an element's rectangle and leaves the placing itself to the
 * world's InterfaceLayout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/sceneio/Registry.h"

#include "platform/loop/World.h"
#include "platform/ui/InterfaceLayout.h"

namespace lc {

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.property("anchor", &RectTransform::SetAnchor);
    f.field("anchorMin", &RectTransform::anchorMin);
    f.field("anchorMax", &RectTransform::anchorMax);
    f.field("pivot", &RectTransform::pivot);
    f.field("size", &RectTransform::size);
    f.field("offset", &RectTransform::offset);
}

void RectTransform::Place() { world().System<InterfaceLayout>().Place(*this); }

void RectTransform::OnEnable() {
    // Switching a placed element off and on keeps it where the game has moved it. A copy of a
    // template starts unplaced, since Flag copies nothing.
    if (!placed_.on) Place();
}

LC_REGISTER_COMPONENT(RectTransform)

}  // namespace lc
