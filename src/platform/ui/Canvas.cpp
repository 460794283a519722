#include "platform/ui/Canvas.h"

#include "platform/sceneio/Registry.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/World.h"
#include "platform/ui/InterfaceLayout.h"
#include "platform/ui/TapHandler.h"

namespace lc {

void Canvas::Describe(Fields<Canvas>& f) {
    f.field("referenceResolution", &Canvas::referenceResolution);
    f.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor(const Vec2& screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending in log space keeps a half-way match fair to both axes.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

void Canvas::OnEnable() {
    world().System<TapHandler>();
    // Later screen changes reach every canvas through the layout's refresh;
    // showing the canvas again keeps where the game moved things.
    if (laidOut_.on) return;
    laidOut_.on = true;
    world().System<InterfaceLayout>().LayoutCanvas(*this);
}

Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

LC_REGISTER_COMPONENT(Canvas)

}  // namespace lc
