// A box that a tween moves or scales is built into the mesh once, from where
// the tween leaves it, never on every frame of the way there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "NavTestScene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/TransformEdits.h"

using namespace lc;
using namespace lc::test;

namespace {

constexpr float kBounceSeconds = 0.4f;

struct TweenedCase {
    const char* name;
    bool boxIsNew;        // made in the frame its tween starts, as a bought computer is
    bool waitsForTween;   // false: the tween moves something else, the box changes at once
    // A plain function pointer, so the lambdas in the table can't capture; they reach everything
    // through the two arguments.
    void (*change)(World& w, GameObject& box);
    // The pair is picked to tell the end state from the start: blockedAfter lies under the box
    // once the change is over, openAfter clear of it.
    Vec3 blockedAfter;
    Vec3 openAfter;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of TweenedCase.
void PrintTo(const TweenedCase& c, std::ostream* os) { *os << c.name; }

class TweenedObstacle : public ::testing::TestWithParam<TweenedCase> {};

TEST_P(TweenedObstacle, IsBuiltOnceFromWhereItEnds) {
    const TweenedCase& c = GetParam();
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    GameObject* box = c.boxIsNew ? nullptr : &AddObstacle(w, Vec3(0), Vec3(2, 1, 2));
    auto& nav = w.System<NavSystem>();
    w.RunFrames(3);
    // Taken before a new box exists, so its arrival and its tween together may cost one build.
    const int built = nav.buildCount();
    if (c.boxIsNew) {
        box = &AddObstacle(w, Vec3(0), Vec3(2, 1, 2));
        box->transform.SetLocalScale(Vec3(0.1f));
    }
    c.change(w, *box);

    const TweenSystem& tweens = w.System<TweenSystem>();
    int frames = 0;
    // The cap keeps a tween that never finishes from hanging the test; the assert after the loop
    // then fails.
    while (tweens.runningCount() > 0 && frames < 120) {
        w.RunFrames(1);
        ++frames;
        // Asked again after the frame: the one that ends the tween may already hold the build.
        if (c.waitsForTween && tweens.runningCount() > 0) {
            ASSERT_EQ(nav.buildCount(), built) << c.name << ": rebuilt mid-tween, frame " << frames;
        } else if (!c.waitsForTween) {
            EXPECT_EQ(nav.buildCount(), built + 1) << c.name << ", frame " << frames;
        }
    }
    ASSERT_EQ(tweens.runningCount(), 0u);
    w.RunFrames(5);
    EXPECT_EQ(nav.buildCount(), built + 1) << c.name << ": one build for one change";
    EXPECT_FALSE(Walkable(w, c.blockedAfter)) << c.name;
    EXPECT_TRUE(Walkable(w, c.openAfter)) << c.name;
    // Counted again because a build made on demand by Walkable would otherwise go unseen.
    EXPECT_EQ(nav.buildCount(), built + 1) << c.name << ": the queries found the mesh current";
}

INSTANTIATE_TEST_SUITE_P(
    Nav, TweenedObstacle,
    ::testing::Values(
        TweenedCase{"bounced bigger", false, true,
                    [](World&, GameObject& box) {
                        // OutBounce touches its end value and falls back before it settles, so
                        // reaching 3 is not yet the end. The 2 wide box ends 6 wide, its side at x
                        // = 3, between the two points.
                        Tween::Scale(box.transform, 3.0f, kBounceSeconds).SetEase(Ease::OutBounce);
                    },
                    Vec3(2.5f, 0, 0), Vec3(3.8f, 0, 0)},
        TweenedCase{"carried by its parent", false, true,
                    [](World& w, GameObject& box) {
                        GameObject& cart = w.scene().CreateObject("Cart");
                        box.SetParent(&cart, true);
                        // The tween runs on the cart, so the wait has to reach the box through its
                        // parent.
                        Tween::Move(cart.transform, Vec3(6, 0, 0), kBounceSeconds);
                    },
                    Vec3(6, 0, 0), Vec3(0, 0, 0)},
        TweenedCase{"bought and popping in", true, true,
                    [](World&, GameObject& box) {
                        Tween::Scale(box.transform, 1.0f, kBounceSeconds).SetEase(Ease::OutBounce);
                    },
                    Vec3(0, 0, 0), Vec3(1.6f, 0, 0)},
        TweenedCase{"moved while a stranger is tweened", false, false,
                    [](World& w, GameObject& box) {
                        GameObject& coin = w.scene().CreateObject("Coin");
                        // Still running when the box jumps to x = 5, yet the build is due on the
                        // first frame.
                        Tween::Move(coin.transform, Vec3(0, 5, 0), kBounceSeconds);
                        SetLocalX(box.transform, 5);
                    },
                    Vec3(5, 0, 0), Vec3(0, 0, 0)}),
    [](const auto& info) {
        // gtest takes no spaces in test names: "bounced bigger" becomes "bounced_bigger".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
