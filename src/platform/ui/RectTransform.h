#pragma once
// Where an interface element sits in its parent's rectangle. Anchors are
// fractions of the parent's rectangle (0..1); when both anchors are equal
// the element keeps its own size, otherwise it stretches between them and
// `size` is added to the stretch. `pivot` is the point of the element that
// the transform's position marks; `offset` moves it from the anchors.
// Sizes and offsets are reference pixels of the canvas.
//
// The element is placed once, when it first appears, and again whenever the
// screen size changes; in between the game may move its transform freely
// (a screen coin flying to the counter). Code that builds an element sets
// its fields and then calls Place().
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

class RectTransform final : public Component {
public:
    static void Describe(Fields<RectTransform>& f);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    Vec2 offset{0.0f, 0.0f};

    // Both anchors at one point of the parent.
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Places the element now, with the current screen.
    void Place();
    bool placed() const { return placed_.on; }

    void OnEnable() override;

private:
    friend class InterfaceLayout;
    struct Flag {  // not carried into copies of a template
        bool on = false;
        Flag() = default;
        Flag(const Flag&) {}
        Flag& operator=(const Flag&) { return *this; }
    };
    Flag placed_;
};

}  // namespace lc
