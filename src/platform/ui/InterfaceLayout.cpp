/*
 * Turns anchors, offsets and reference sizes into local positions in screen pixels. When the
 * screen's version changes, Refresh walks from the scene roots to the topmost canvases;
 * LayoutCanvas resets each one and places the tree under it. Arrange holds the arithmetic, and
 * LocalRect finds a parent's rectangle by climbing to the canvas, keeping nothing between calls.
 */
#include "platform/ui/InterfaceLayout.h"

#include "platform/loop/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace lc {

// Starting from the current version makes Refresh idle until the screen changes; a canvas gets its
// first layout from its own OnEnable.
InterfaceLayout::InterfaceLayout(World& world) : world_(world) {
    seenVersion_ = world.services().Get<Screen>().version();
}

void InterfaceLayout::Refresh() {
    const Screen& screen = world_.services().Get<Screen>();
    if (screen.version() == seenVersion_) return;
    seenVersion_ = screen.version();
    struct Walk {
        static void Canvases(InterfaceLayout& layout, GameObject& o) {
            if (auto* c = o.GetComponent<Canvas>()) {
                layout.LayoutCanvas(*c);
                // A canvas nested deeper needs no visit of its own, since PlaceTree goes on
                // through it.
                return;
            }
            for (GameObject* child : o.children()) Canvases(layout, *child);
        }
    };
    const Scene::WalkGuard walking(world_.scene());
    for (GameObject* root : world_.scene().roots()) Walk::Canvases(*this, *root);
}

void InterfaceLayout::LayoutCanvas(Canvas& canvas) {
    // The canvas spans the screen from the world origin, so positions under
    // it read as screen pixels.
    Transform& t = canvas.transform();
    t.SetPosition(Vec3(0.0f));
    t.SetRotation(kIdentity);
    const Transform* parent = t.parent();
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
    Vec3 scale(1.0f);
    // Cancels the scale inherited from above: a parent scale of 2 gives 0.5 here. A zero axis
    // cannot be cancelled and keeps 1.
    for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0.0f ? 1.0f / parentScale[i] : 1.0f;
    t.SetLocalScale(scale);
    for (GameObject* child : canvas.gameObject().children()) PlaceTree(*child);
}

void InterfaceLayout::PlaceTree(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) Place(*rt);
    for (GameObject* child : object.children()) PlaceTree(*child);
}

void InterfaceLayout::Place(RectTransform& element) {
    GameObject& o = element.gameObject();
    GameObject* parent = o.parent();
    // An object holding a canvas is positioned by LayoutCanvas, not by anchors.
    if (!parent || o.GetComponent<Canvas>()) return;
    Canvas* canvas = CanvasOf(*parent);
    if (!canvas) return;
    const Screen& screen = world_.services().Get<Screen>();
    PixelRect parentRect;
    if (!LocalRect(*parent, screen, parentRect)) return;
    Vec2 pivotPosition, size;
    Arrange(element, parentRect, canvas->ScaleFactor(screen.size()), pivotPosition, size);
    o.transform.SetLocalPosition(Vec3(pivotPosition, o.transform.localPosition().z));
    element.placed_.on = true;
}

// With a parent 1080 wide from 0, anchors 0 and 1, size -40, pivot 0.5, no offset and scale 2, the
// width is 1080 - 80 = 1000 and the pivot lands at 540. Equal anchors span nothing, so the size
// alone counts.
void InterfaceLayout::Arrange(const RectTransform& e, const PixelRect& parent, float scale, Vec2& pivotPosition,
                              Vec2& size) {
    const Vec2 lo = parent.min + parent.size * e.anchorMin;
    const Vec2 hi = parent.min + parent.size * e.anchorMax;
    size = (hi - lo) + e.size * scale;
    pivotPosition = lo + (hi - lo) * e.pivot + e.offset * scale;
}

bool InterfaceLayout::LocalRect(const GameObject& object, const Screen& screen, PixelRect& out) {
    if (object.GetComponent<Canvas>()) {
        out = {Vec2(0.0f), screen.size()};
        return true;
    }
    const GameObject* parent = object.parent();
    if (!parent) return false;
    PixelRect parentRect;
    if (!LocalRect(*parent, screen, parentRect)) return false;
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        const Canvas* canvas = CanvasOf(*parent);
        Vec2 pivotPosition, size;
        Arrange(*rt, parentRect, canvas->ScaleFactor(screen.size()), pivotPosition, size);
        // An element's own origin is its pivot: 200 wide with pivot 0.5 starts at -100.
        out = {-rt->pivot * size, size};
        return true;
    }
    // A plain object under a canvas groups its children in the rectangle of
    // its parent, seen from where it stands.
    const Vec2 at(object.transform.localPosition().x, object.transform.localPosition().y);
    out = {parentRect.min - at, parentRect.size};
    return true;
}

}  // namespace lc
