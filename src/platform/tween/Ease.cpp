#include "platform/tween/Ease.h"

#include <algorithm>

namespace lc {

namespace {

float OutBounce(float t) {
    // Four parabolas touching 1 at 1/2.75, 2/2.75 and 2.5/2.75; each bounce
    // rises a quarter as high as the one before.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::OutBounce: return std::clamp(OutBounce(t), 0.0f, 1.0f);
    }
    return t;
}

}  // namespace lc
