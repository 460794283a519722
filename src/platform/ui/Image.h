#pragma once
// A coloured picture filling its interface element's rectangle. The colour
// tints the sprite; without a sprite the element is a plain rectangle.
// `fillAmount` shows part of it: a horizontal fill grows from the left, a
// radial fill sweeps clockwise from twelve o'clock (a timer).
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/Sprite.h"

namespace lc {

template <class T>
class Fields;

enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public Component {
public:
    static void Describe(Fields<Image>& f);

    Color color{1, 1, 1, 1};
    Sprite sprite;
    float fillAmount = 1.0f;  // 0..1; 1 shows the whole picture
    FillMethod fillMethod = FillMethod::Horizontal;
    // Takes taps for the button it belongs to, and stops them reaching
    // what lies below.
    bool raycastTarget = true;

    void SetFillAmount(float amount);
};

}  // namespace lc
