#pragma once
// Easing curves of the tweens: progress in [0, 1] to eased progress, 0 at 0
// and 1 at 1.
#include <cstdint>

namespace lc {

enum class Ease : std::uint8_t {
    Linear,
    OutQuad,    // fast start, gentle stop; what a tween uses unless told otherwise
    OutBounce,  // overshoot-free landing that bounces back up three times
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace lc
