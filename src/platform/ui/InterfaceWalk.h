#pragma once
// The shown interface elements of a scene in drawing order: canvases by
// sortingOrder (stable), each tree depth first, parents before children.
// The renderer draws them in this order; taps go to the last one hit.
#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/ui/InterfaceLayout.h"

namespace lc {

class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Screen;
class TextLabel;

struct InterfaceItem {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    Image* image = nullptr;          // enabled, or nullptr
    TextLabel* text = nullptr;       // enabled, or nullptr
    Button* ownButton = nullptr;     // enabled, on this object
    Button* handler = nullptr;       // the enabled button on it or its nearest ancestor
    Mat4 world{1.0f};                // object space to screen pixels
    PixelRect rect;                  // in object space
    float scale = 1.0f;              // screen pixels per reference pixel

    // Whether a tap at this screen point lands on the element.
    bool Contains(const Vec2& screenPixels) const;
    // Takes taps (for its handler) and hides what lies below from them.
    bool BlocksTaps() const;
};

class InterfaceWalk {
public:
    void Collect(Scene& scene, const Screen& screen);
    const std::vector<InterfaceItem>& items() const { return items_; }

private:
    struct CanvasEntry {
        Canvas* canvas;
        Mat4 world;
    };
    // A canvas with no canvas above it, shown or not: the scene has one or
    // two among hundreds of objects, so they are found again only when the
    // tree changes, and each walk looks at them alone.
    struct CanvasSite {
        GameObject* object;
        Canvas* canvas;
    };
    void FindSites(GameObject& object);
    void FindCanvases();
    static Mat4 WorldOf(const GameObject& object);
    void Visit(GameObject& object, const Canvas& canvas, const Mat4& parentWorld, const PixelRect& parentRect,
               float scale, Button* handler);
    // The tree sites_ was found in: its world's serial, since a scene made
    // where another was freed may have the same address and version.
    std::uint64_t worldSerial_ = 0;
    std::uint64_t shapeVersion_ = 0;
    std::vector<CanvasSite> sites_;
    std::vector<CanvasEntry> canvases_;
    std::vector<InterfaceItem> items_;
};

}  // namespace lc
