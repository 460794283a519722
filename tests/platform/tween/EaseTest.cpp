/*
 * Checks EaseValue for three curves at worked points and across a fine grid, and pins which curve
 * is the default.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace lc;

namespace {
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};
}  // namespace

TEST(Ease, ValuesAtKnownPoints) {
    // The OutQuad values follow 1 - (1 - t)^2: at 0.25 that is 1 - 0.5625 = 0.4375. The first arc
    // of OutBounce is 7.5625 * t^2, so 0.2 gives 0.3025.
    const EaseCase cases[] = {
        {Ease::Linear, 0.0f, 0.0f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Linear, 1.0f, 1.0f},
        {Ease::OutQuad, 0.0f, 0.0f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 1.0f, 1.0f},
        {Ease::OutBounce, 0.0f, 0.0f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        // it touches 1 three times before the end
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.5f / 2.75f, 1.0f},
        // and dips between: 0.75, 0.9375, 0.984375 at the bottoms
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
        {Ease::OutBounce, 2.25f / 2.75f, 0.9375f},
        {Ease::OutBounce, 2.625f / 2.75f, 0.984375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.0f, 1.0f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, OutsideTheRangeIsClampedAndEveryCurveStaysInIt) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBounce}) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared exactly, since a tween that finishes must land on its end value
        // without rounding error.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // The grid has 1001 points and includes both 0 and 1; the assertions stop at the first
        // value out of range.
        for (int i = 0; i <= 1000; ++i) {
            const float v = EaseValue(e, static_cast<float>(i) / 1000.0f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
        }
    }
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }
