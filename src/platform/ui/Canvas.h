#pragma once
// The root of an interface drawn over the scene. Everything under it lives
// in screen pixels (origin bottom left): its elements' transform positions
// are screen positions. Sizes and offsets are authored for a reference
// resolution and scaled to the real screen.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

class Canvas final : public Component {
public:
    static void Describe(Fields<Canvas>& f);

    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales with the screen's width, 1 with its height, and values in
    // between blend the two.
    float matchWidthOrHeight = 0.0f;
    // Canvases draw in ascending order; the highest takes taps first.
    int sortingOrder = 0;

    // Screen pixels per reference pixel on a screen of this size.
    float ScaleFactor(const Vec2& screen) const;

    void OnEnable() override;

private:
    struct Flag {  // not carried into copies of a template
        bool on = false;
        Flag() = default;
        Flag(const Flag&) {}
        Flag& operator=(const Flag&) { return *this; }
    };
    Flag laidOut_;
};

// The canvas an interface object belongs to (its own or the nearest
// ancestor's, enabled or not), or nullptr for an object of the 3D scene.
Canvas* CanvasOf(const GameObject& object);

}  // namespace lc
