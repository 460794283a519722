#include "platform/ui/InterfaceWalk.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"

namespace lc {

bool InterfaceItem::Contains(const Vec2& p) const {
    const Vec4 local = glm::inverse(world) * Vec4(p, 0.0f, 1.0f);
    return local.x >= rect.min.x && local.y >= rect.min.y && local.x <= rect.min.x + rect.size.x &&
           local.y <= rect.min.y + rect.size.y;
}

bool InterfaceItem::BlocksTaps() const {
    return (image && image->raycastTarget) || (text && text->raycastTarget) || ownButton;
}

void InterfaceWalk::Collect(Scene& scene, const Screen& screen) {
    const Scene::WalkGuard walking(scene);
    canvases_.clear();
    items_.clear();
    for (GameObject* root : scene.roots()) FindCanvases(*root, Mat4(1.0f));
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    const PixelRect screenRect{Vec2(0.0f), screen.size()};
    for (const CanvasEntry& e : canvases_) {
        const float scale = e.canvas->ScaleFactor(screen.size());
        for (GameObject* child : e.canvas->gameObject().children())
            Visit(*child, *e.canvas, e.world, screenRect, scale, nullptr);
    }
}

void InterfaceWalk::FindCanvases(GameObject& o, const Mat4& parentWorld) {
    if (!o.activeInHierarchy()) return;
    const Mat4 world = parentWorld * o.transform.localMatrix();
    if (auto* c = o.GetComponent<Canvas>()) {
        if (c->enabled()) canvases_.push_back({c, world});
        return;
    }
    for (GameObject* child : o.children()) FindCanvases(*child, world);
}

void InterfaceWalk::Visit(GameObject& o, const Canvas& canvas, const Mat4& parentWorld, const PixelRect& parentRect,
                          float scale, Button* handler) {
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
        item.rect = {parentRect.min - at, parentRect.size};
    }
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        Component* raw = c.get();
        if (auto* img = dynamic_cast<Image*>(raw)) item.image = img;
        else if (auto* txt = dynamic_cast<TextLabel*>(raw)) item.text = txt;
        else if (auto* btn = dynamic_cast<Button*>(raw)) item.ownButton = btn;
    }
    if (item.ownButton) handler = item.ownButton;
    item.handler = handler;
    if (item.image || item.text || item.ownButton) items_.push_back(item);
    for (GameObject* child : o.children()) Visit(*child, canvas, item.world, item.rect, scale, handler);
}

}  // namespace lc
