/*
 * Gathers the active interface elements into a flat list, canvases by ascending sortingOrder and
 * parents before their children. Collect caches where the canvases are and searches again only
 * when the world or the scene's shape changes; active state, matrices and rectangles are worked
 * out afresh on each call. Visit hands matrix, rectangle and nearest button down the tree, and
 * Contains and BlocksTaps answer from the item it stored.
 */
#include "platform/ui/InterfaceWalk.h"

#include <algorithm>

#include "platform/loop/World.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"

namespace lc {

// The point is taken into the element's own space, so a turned or scaled element is tested against
// its true outline. Edges count as inside.
bool InterfaceItem::Contains(const Vec2& p) const {
    const Vec4 local = glm::inverse(world) * Vec4(p, 0.0f, 1.0f);
    return local.x >= rect.min.x && local.y >= rect.min.y && local.x <= rect.min.x + rect.size.x &&
           local.y <= rect.min.y + rect.size.y;
}

// A button blocks even with no picture or text on its object.
bool InterfaceItem::BlocksTaps() const {
    return (image && image->raycastTarget) || (text && text->raycastTarget) || ownButton;
}

void InterfaceWalk::Collect(Scene& scene, const Screen& screen) {
    const Scene::WalkGuard walking(scene);
    // The sites are raw pointers, so they hold only while both values match; the serial tells
    // apart two worlds whose shape versions happen to agree.
    if (scene.world().serial() != worldSerial_ || scene.shapeVersion() != shapeVersion_) {
        sites_.clear();
        for (GameObject* root : scene.roots()) FindSites(*root);
        worldSerial_ = scene.world().serial();
        shapeVersion_ = scene.shapeVersion();
    }
    items_.clear();
    FindCanvases();
    // Sorted already (one canvas, as a rule), the sort's buffer is spared.
    const auto byOrder = [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    };
    // The sort must be stable: canvases of equal order stay in scene order, so orders 5, 0, 5
    // become 0, 5, 5 with the first 5 still ahead.
    if (!std::is_sorted(canvases_.begin(), canvases_.end(), byOrder))
        std::stable_sort(canvases_.begin(), canvases_.end(), byOrder);
    const PixelRect screenRect{Vec2(0.0f), screen.size()};
    for (const CanvasEntry& e : canvases_) {
        const float scale = e.canvas->ScaleFactor(screen.size());
        for (GameObject* child : e.canvas->gameObject().children())
            Visit(*child, *e.canvas, e.world, screenRect, scale, nullptr);
    }
}

void InterfaceWalk::FindSites(GameObject& o) {
    if (Canvas* c = o.GetComponent<Canvas>()) {
        sites_.push_back({&o, c});
        return;
    }
    for (GameObject* child : o.children()) FindSites(*child);
}

// A site shows when it and every object above it are active; the objects
// above it hold no canvas, so it is the canvas a walk from the root meets.
void InterfaceWalk::FindCanvases() {
    canvases_.clear();
    for (const CanvasSite& site : sites_)
        if (site.object->activeInHierarchy() && site.canvas->enabled())
            canvases_.push_back({site.canvas, WorldOf(*site.object)});
}

// From the identity and the root down: the very product a walk from the
// roots forms, to the last bit.
Mat4 InterfaceWalk::WorldOf(const GameObject& o) {
    const Mat4 above = o.parent() ? WorldOf(*o.parent()) : Mat4(1.0f);
    return above * o.transform.localMatrix();
}

void InterfaceWalk::Visit(GameObject& o, const Canvas& canvas, const Mat4& parentWorld, const PixelRect& parentRect,
                          float scale, Button* handler) {
    // Checking the object alone is enough, because the canvas was active in the hierarchy and the
    // walk never goes below an inactive object.
    if (!o.activeSelf()) return;
    InterfaceItem item;
    item.object = &o;
    item.canvas = &canvas;
    item.scale = scale;
    item.world = parentWorld * o.transform.localMatrix();
    if (const auto* rt = o.GetComponent<RectTransform>()) {
        Vec2 pivotPosition, size;
        InterfaceLayout::Arrange(*rt, parentRect, scale, pivotPosition, size);
        item.rect = {-rt->pivot * size, size};
    } else {
        const Vec2 at(o.transform.localPosition().x, o.transform.localPosition().y);
        // The same shift as in InterfaceLayout::LocalRect, and the two must agree: a parent
        // starting at -100 seen from an object at 30 starts at -130.
        item.rect = {parentRect.min - at, parentRect.size};
    }
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        Component* raw = c.get();
        if (auto* img = GameObject::As<Image>(*raw)) item.image = img;
        else if (auto* txt = GameObject::As<TextLabel>(*raw)) item.text = txt;
        else if (auto* btn = GameObject::As<Button>(*raw)) item.ownButton = btn;
    }
    // The nearest enabled button at or above an element handles its taps; a disabled one leaves
    // them to the button further up.
    if (item.ownButton) handler = item.ownButton;
    item.handler = handler;
    // A bare grouping object yields no item, yet its children are still visited.
    if (item.image || item.text || item.ownButton) items_.push_back(item);
    for (GameObject* child : o.children()) Visit(*child, canvas, item.world, item.rect, scale, handler);
}

}  // namespace lc
