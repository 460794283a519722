#pragma once
// Places interface elements (RectTransform) in screen pixels: each when it
// first appears, and every canvas again when the screen changes size.
#include <cstdint>

#include "platform/loop/WorldSystem.h"
#include "platform/scene/Math.h"

namespace lc {

class Canvas;
class GameObject;
class RectTransform;
class Screen;

namespace system_order {
inline constexpr int kInterfaceLayout = 40;
inline constexpr int kInterfaceTaps = 50;
}  // namespace system_order

// A rectangle in an object's own space, in pixels.
struct PixelRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
};

class InterfaceLayout : public WorldSystem {
public:
    explicit InterfaceLayout(World& world);
    int Order() const override { return system_order::kInterfaceLayout; }
    void FrameUpdate(float) override { Refresh(); }

    // Lays every canvas out again when the screen changed size since the
    // last pass; cheap otherwise.
    void Refresh();
    // The canvas object and every element under it, shown or hidden.
    void LayoutCanvas(Canvas& canvas);
    // One element in its parent's rectangle; nothing when it is not (yet)
    // under a canvas.
    void Place(RectTransform& element);

    // The rectangle of an interface object in its own space; false for an
    // object outside every canvas.
    static bool LocalRect(const GameObject& object, const Screen& screen, PixelRect& out);
    // The rectangle of an element inside its parent's rectangle: where its
    // pivot goes (parent space) and its size, with `scale` screen pixels per
    // reference pixel.
    static void Arrange(const RectTransform& element, const PixelRect& parent, float scale, Vec2& pivotPosition,
                        Vec2& size);

private:
    void PlaceTree(GameObject& object);
    World& world_;
    std::uint64_t seenVersion_ = 0;
};

}  // namespace lc
