/*
 * Starts tweens in a fresh World, steps it, and checks the values written, the completion calls
 * and the number of tweens still running. Frame counts follow from 60 frames a second, so 0.5 s is
 * 30 frames. In each frame the tween pass comes after Update and before LateUpdate, and a tween
 * first writes in the frame after its start. Within a pass tweens write in the order they were
 * started, so the latest one decides a shared value. The last tests cover KeptTween, which
 * restarts one tween instead of piling up new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/loop/World.h"
#include "platform/tween/KeptTween.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace lc;

namespace {

// Plain fields for tweens to write through member pointers; the int field goes with Tween::Int and
// the float fields with Tween::Float and Tween::Fill.
struct Blend : Component {
    float AnimValue = 0;
    int Templaddus = 0;
    float fill = 0;
};

TweenSystem& Tweens(World& w) { return w.System<TweenSystem>(); }

}  // namespace

TEST(Tween, ReachesTheEndExactlyAtItsDurationAndCallsOnce) {
    World w;
    GameObject& o = w.scene().CreateObject("Camera");
    o.transform.SetLocalPosition(Vec3(1, 2, 3));
    const Vec3 target(-19.64f, 9.3f, -6.7f);
    int calls = 0;
    // Idle frames first, so the end has to be counted from the tween's own start and not from the
    // start of the world.
    w.RunFrames(4);
    Tween::MoveLocal(o.transform, target, 0.5f).OnComplete([&] {
        ++calls;
        EXPECT_EQ(o.transform.localPosition(), target) << "the call comes after the end value";
    });
    // 29 frames are about 0.483 s, just short of the 0.5 s duration.
    w.RunFrames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(o.transform.localPosition(), target);
    w.RunFrames(1);  // frame 4 + 30
    EXPECT_EQ(calls, 1);
    // An exact comparison: the last write must be the target itself, not an interpolation that
    // rounds near it.
    EXPECT_EQ(o.transform.localPosition(), target);
    w.RunFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens(w).runningCount(), 0u);
}

TEST(Tween, FirstMovesInTheNextFrameAndFollowsItsEasing) {
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::OutBounce};
    for (Ease ease : eases) {
        SCOPED_TRACE(static_cast<int>(ease));
        World w;
        GameObject& o = w.scene().CreateObject("Pad");
        o.transform.SetLocalScale(Vec3(0));
        // Starts the tween from inside a frame, ahead of that frame's tween pass. This is the case
        // where it could wrongly move at once.
        struct Starter : Component {
            Ease ease = kDefaultEase;
            Transform* pad = nullptr;
            void Update() override {
                // The frame check makes this start a single tween; without it every Update would
                // start another.
                if (world().clock().frameCount == 1) Tween::Scale(*pad, 0.9f, 1.0f).SetEase(ease);
            }
        };
        auto& s = w.scene().CreateObject("Starter").AddComponent<Starter>();
        s.ease = ease;
        s.pad = &o.transform;
        w.RunFrames(1);
        EXPECT_EQ(o.transform.localScale(), Vec3(0)) << "moved in the frame it was started";
        for (int frame = 1; frame <= 60; ++frame) {
            w.RunFrames(1);
            // The last frame expects the plain end value instead of the eased product, because the
            // end is written exactly.
            const float expected = frame == 60 ? 0.9f : 0.9f * EaseValue(ease, static_cast<float>(frame) / 60.0f);
            ASSERT_NEAR(o.transform.localScale().x, expected, 1e-4f) << "frame " << frame;
        }
        EXPECT_EQ(o.transform.localScale(), Vec3(0.9f));
    }
}

TEST(Tween, DefaultEasingIsOutQuad) {
    World w;
    GameObject& o = w.scene().CreateObject("Camera");
    Tween::Move(o.transform, Vec3(10, 0, 0), 1.0f);
    w.RunFrames(30);
    // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so x is 7.5; a linear tween would be at
    // 5.
    EXPECT_NEAR(o.transform.position().x, 7.5f, 1e-3f);
}

TEST(Tween, DroppedWithoutItsCallWhenItsObjectIsDestroyed) {
    World w;
    GameObject& note = w.scene().CreateObject("Banknote");
    auto& b = note.AddComponent<Blend>();
    int calls = 0;
    int writes = 0;
    // The three tweens are tied to the object in different ways: through its transform, through
    // the object with a setter, and through a component's field. Destroying the object must drop
    // whichever of them still run.
    Tween::Jump(note.transform, Vec3(5, 0, 0), 3.0f, 1, 0.5f).OnComplete([&] { ++calls; });
    Tween::Float(note, 0.0f, 1.0f, 0.5f, [&](float) { ++writes; }).OnComplete([&] { ++calls; });
    Tween::Float(b, &Blend::AnimValue, 1.0f, 0.1f).OnComplete([&] { ++calls; });
    w.RunFrames(6);  // the short one ends first
    EXPECT_EQ(calls, 1);
    w.scene().Destroy(note);
    // Six frames finish only the 0.1 s tween. The other two would end at frame 30, well inside the
    // 60 frames that follow, so a missed drop would show as a call or a write.
    const int writesBefore = writes;
    w.RunFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(writes, writesBefore) << "a setter ran after its object was destroyed";
    EXPECT_EQ(Tweens(w).runningCount(), 0u);
}

TEST(Tween, DestroyedInTheFrameItWouldEndStillMakesNoCall) {
    World w;
    GameObject& coin = w.scene().CreateObject("Coin");
    // Destroys the victim in the Update of frame 30, the frame in which the 0.5 s tween would end.
    // Update runs before the tween pass, so the tween must be gone by then. The exact frame check
    // also keeps the pointer from being used again after the destroy.
    struct DestroyAt : Component {
        GameObject* victim = nullptr;
        void Update() override {
            if (world().clock().frameCount == 30) world().scene().Destroy(*victim);
        }
    };
    w.scene().CreateObject("Killer").AddComponent<DestroyAt>().victim = &coin;
    int calls = 0;
    Tween::Move(coin.transform, Vec3(1, 1, 0), 0.5f).OnComplete([&] { ++calls; });
    w.RunFrames(31);
    EXPECT_EQ(calls, 0);
}

TEST(Tween, UnscaledRunsWhileTimeIsStopped) {
    World w;
    GameObject& coin = w.scene().CreateObject("Coin");
    GameObject& pad = w.scene().CreateObject("Pad");
    int coinCalls = 0, padCalls = 0;
    // Scaled time now stands still: pad's tween gets no time at all, while coin's unscaled one
    // goes on with the frames.
    w.clock().timeScale = 0;
    Tween::Move(coin.transform, Vec3(100, 50, 0), 0.5f)
        .SetEase(Ease::Linear)
        .SetUnscaled()
        .OnComplete([&] { ++coinCalls; });
    Tween::Scale(pad.transform, 0.3f, 0.5f).OnComplete([&] { ++padCalls; });
    w.RunFrames(15);
    // 15 frames are 0.25 s, half the duration, so the linear move has covered half of 100.
    EXPECT_NEAR(coin.transform.position().x, 50.0f, 1e-3f);
    w.RunFrames(15);
    EXPECT_EQ(coinCalls, 1);
    EXPECT_EQ(coin.transform.position(), Vec3(100, 50, 0));
    w.RunFrames(120);
    EXPECT_EQ(padCalls, 0);
    EXPECT_EQ(pad.transform.localScale(), Vec3(1));
    // Pad's tween has waited through 150 frames without ending; it now needs its full 30 frames,
    // as none of the stopped time counted.
    w.clock().timeScale = 1;
    w.RunFrames(30);
    EXPECT_EQ(padCalls, 1);
}

TEST(Tween, RotationTurnsTheShorterWay) {
    // Each case selects one of four calls: world or local space, with the end given as a
    // quaternion or as Euler angles.
    struct TurnCase {
        const char* name;
        bool local;
        bool euler;
    };
    const TurnCase cases[] = {{"world quaternion", false, false},
                              {"world euler", false, true},
                              {"local quaternion", true, false},
                              {"local euler", true, true}};
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& parent = w.scene().CreateObject("Desk");
        // The parent is not rotated, so world and local rotation agree and one set of checks
        // serves all four cases.
        parent.transform.SetLocalRotation(EulerToQuat(Vec3(0, 0, 0)));
        GameObject& o = w.scene().CreateObject("Customer", &parent);
        o.transform.SetLocalEulerAngles(Vec3(0, 350, 0));
        const Vec3 end(0, 10, 0);
        // The four conditions exclude each other, so exactly one tween is started for each case.
        if (c.local && c.euler) Tween::RotateLocal(o.transform, end, 1.0f).SetEase(Ease::Linear);
        if (c.local && !c.euler) Tween::RotateLocal(o.transform, EulerToQuat(end), 1.0f).SetEase(Ease::Linear);
        if (!c.local && c.euler) Tween::Rotate(o.transform, end, 1.0f).SetEase(Ease::Linear);
        if (!c.local && !c.euler) Tween::Rotate(o.transform, EulerToQuat(end), 1.0f).SetEase(Ease::Linear);
        for (int frame = 1; frame <= 60; ++frame) {
            w.RunFrames(1);
            const float yaw = o.transform.localEulerAngles().y;
            // 350 .. 360 then 0 .. 10, never the long way through 180
            ASSERT_TRUE(yaw >= 349.99f || yaw <= 10.01f) << "frame " << frame << " yaw " << yaw;
            if (frame == 30) {
                // Halfway the yaw may read as just above 0 or just below 360. Taking the smaller
                // of both distances treats 359.98 and 0.02 alike.
                EXPECT_NEAR(std::min(yaw, 360.0f - yaw), 0.0f, 0.05f);
            }
        }
        EXPECT_NEAR(o.transform.localEulerAngles().y, 10.0f, 1e-3f);
    }
}

TEST(Tween, WorldRotationReachesItsTargetUnderARotatedParent) {
    World w;
    GameObject& parent = w.scene().CreateObject("Shop");
    parent.transform.SetLocalEulerAngles(Vec3(0, 90, 0));
    GameObject& o = w.scene().CreateObject("Bundle", &parent);
    // Under a parent turned by 90 degrees, a world yaw of -90 needs a local yaw of -180. Writing
    // the target as a local rotation would end at world yaw 0.
    const Quat target = EulerToQuat(Vec3(0, -90, 0));
    Tween::Rotate(o.transform, target, 0.5f);
    w.RunFrames(30);
    // The absolute value is needed because a quaternion and its negative stand for the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(o.transform.rotation(), target)), 1.0f, 1e-5f);
}

TEST(Tween, JumpArcsOverTheLineAndLandsExactly) {
    struct JumpCase {
        int jumps;
        float height;
    };
    const JumpCase cases[] = {{1, 2.0f}, {2, 3.0f}, {4, 0.5f}};
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps of " << c.height);
        World w;
        GameObject& note = w.scene().CreateObject("Banknote");
        const Vec3 from(0, 1, 0), to(8, 3, -4);
        note.transform.SetPosition(from);
        bool landed = false;
        Tween::Jump(note.transform, to, c.height, c.jumps, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            landed = true;
        });
        // 1/64 s frames hit every mid-jump and every landing exactly.
        constexpr int kFrames = 64;
        int returns = 0, mids = 0;
        bool above = false;
        for (int frame = 1; frame <= kFrames; ++frame) {
            w.Step(1.0f / kFrames);
            const float p = static_cast<float>(frame) / kFrames;
            // The straight path between the ends. The jump may differ from it only in height, so x
            // and z are compared directly and y is measured from this line.
            const Vec3 onLine = glm::mix(from, to, p);
            const Vec3 at = note.transform.position();
            ASSERT_NEAR(at.x, onLine.x, 1e-4f);
            ASSERT_NEAR(at.z, onLine.z, 1e-4f);
            const float over = at.y - onLine.y;
            ASSERT_GE(over, -1e-4f) << "dipped under the line at frame " << frame;
            // How far the current jump has come, from 0 to 1. With 4 jumps, frame 24 of 64 gives p
            // = 0.375 and p * 4 = 1.5, so the fraction is 0.5: the middle of the second jump.
            const float inJump = p * c.jumps - std::floor(p * c.jumps);
            if (std::abs(inJump - 0.5f) < 1e-6f) {
                ++mids;
                EXPECT_NEAR(over, c.height, 1e-4f) << "mid-jump at frame " << frame;
            }
            if (over > 1e-4f) above = true;
            // Counts a landing only after the object has been off the line, so frames spent on the
            // line are not counted twice. With 2 jumps the landings are at frames 32 and 64.
            if (above && over <= 1e-4f) {
                ++returns;
                above = false;
            }
        }
        EXPECT_EQ(returns, c.jumps);
        EXPECT_EQ(mids, c.jumps);
        EXPECT_TRUE(landed);
        EXPECT_EQ(note.transform.position(), to);
    }
}

TEST(Tween, JumpWithTheDefaultEasingLandsExactlyAtItsEnd) {
    World w;
    GameObject& bundle = w.scene().CreateObject("Bundle");
    bundle.transform.SetPosition(Vec3(2, 0, 2));
    const Vec3 slot(-3.5f, 1.25f, 7.75f);
    Tween::Jump(bundle.transform, slot, 2.0f, 1, 0.5f);
    float highest = 0;
    for (int i = 0; i < 29; ++i) {
        w.RunFrames(1);
        highest = std::max(highest, bundle.transform.position().y);
    }
    // The arc is added to a line that itself rises from 0 to 1.25, so the peak passes the jump
    // height of 2.
    EXPECT_GT(highest, 2.0f);
    w.RunFrames(1);
    EXPECT_EQ(bundle.transform.position(), slot);
}

TEST(Tween, IntGetsTheEasedValueRoundedHalfAwayFromZero) {
    struct IntCase {
        int from, to;
        std::vector<int> seen;  // after each quarter of a second, linear over 1 s
    };
    // Halves tell the rounding rules apart: rounding half to even would turn 2.5 into 2 and 10.5
    // into 10, where 3 and 11 are expected. The last case shows that the setter is called on every
    // step even when the value stays the same.
    const IntCase cases[] = {
        {0, 5, {1, 3, 4, 5}},      // 1.25, 2.5, 3.75, 5
        {0, -5, {-1, -3, -4, -5}}, // -1.25, -2.5, -3.75
        {10, 12, {11, 11, 12, 12}}, // 10.5, 11, 11.5
        {100, 100, {100, 100, 100, 100}},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        World w;
        GameObject& label = w.scene().CreateObject("Score");
        std::vector<int> seen;
        Tween::Int(label, c.from, c.to, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
        for (int i = 0; i < 4; ++i) w.Step(0.25f);  // exact binary times
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(Tween, IntFieldCountUpEndsOnTheExactTotal) {
    World w;
    auto& b = w.scene().CreateObject("Player").AddComponent<Blend>();
    b.Templaddus = 1234;
    bool done = false;
    Tween::Int(b, &Blend::Templaddus, 1234 + 170 * 5, 0.21f).OnComplete([&] { done = true; });
    int last = b.Templaddus;
    // 12 frames are 0.2 s, short of the 0.21 s duration. OutQuad only rises, so the count must
    // never step back on its way from 1234 to 2084.
    for (int i = 0; i < 12; ++i) {
        w.RunFrames(1);
        EXPECT_GE(b.Templaddus, last) << "a count-up went down";
        last = b.Templaddus;
    }
    EXPECT_FALSE(done);
    w.RunFrames(1);  // 0.21 s is 12.6 frames: the 13th ends it
    EXPECT_TRUE(done);
    EXPECT_EQ(b.Templaddus, 2084);
}

TEST(Tween, FillAmountStaysWithinZeroAndOne) {
    World w;
    GameObject& timer = w.scene().CreateObject("Timer");
    auto& b = timer.AddComponent<Blend>();
    b.fill = 0.25f;
    std::vector<float> seen;
    // This form takes a getter and a setter instead of a field. The end of 3 lies outside the
    // range and counts as 1.
    Tween::Fill(
        timer, [&] { return b.fill; },
        [&](float v) {
            b.fill = v;
            seen.push_back(v);
        },
        3.0f, 2.0f);
    w.RunFrames(120);
    ASSERT_EQ(seen.size(), 120u);
    // The step is 0.75, from 0.25 to the limited end of 1. Limiting only the written values would
    // have used a step of 2.75 and filled up too early.
    EXPECT_NEAR(seen.front(), 0.25f + 0.75f * EaseValue(kDefaultEase, 1.0f / 120.0f), 1e-5f);
    for (float v : seen) ASSERT_TRUE(v >= 0.25f && v <= 1.0f);
    EXPECT_EQ(b.fill, 1.0f);

    b.fill = 0.5f;
    // An end below the range becomes 0, reached after 6 frames; here the field is passed by member
    // pointer.
    Tween::Fill(b, &Blend::fill, -1.0f, 0.1f);
    w.RunFrames(6);
    EXPECT_EQ(b.fill, 0.0f);
}

TEST(Tween, SeveralOnOneValueAllRunAndTheLatestStartedWritesLast) {
    World w;
    auto& b = w.scene().CreateObject("Player").AddComponent<Blend>();
    b.AnimValue = 1;
    int firstEnds = 0, secondEnds = 0;
    Tween::Float(b, &Blend::AnimValue, 0.0f, 0.5f).OnComplete([&] { ++firstEnds; });
    w.RunFrames(10);
    const float second0 = b.AnimValue;  // where the first one has brought it
    EXPECT_NEAR(second0, 1.0f - EaseValue(Ease::OutQuad, 10.0f / 30.0f), 1e-5f);
    Tween::Float(b, &Blend::AnimValue, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++secondEnds; });
    // The value expected from the second tween alone: linear from second0 to 1 over its 30 frames.
    // The first tween must leave no trace in it.
    const auto second = [&](int frames) { return second0 + (1.0f - second0) * static_cast<float>(frames) / 30.0f; };
    w.RunFrames(1);
    EXPECT_NEAR(b.AnimValue, second(1), 1e-5f);
    // In this pass the first tween writes its end value 0 and makes its call, then the second
    // writes its 20/30 point over it. The opposite order would leave 0.
    w.RunFrames(19);  // frame 30: the first one ends, then the second writes
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(secondEnds, 0);
    EXPECT_NEAR(b.AnimValue, second(20), 1e-5f);
    w.RunFrames(10);
    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(b.AnimValue, 1.0f);
}

TEST(Tween, KeepsRunningOnAnInactiveObject) {
    World w;
    GameObject& pad = w.scene().CreateObject("Pad");
    pad.transform.SetLocalScale(Vec3(0));
    bool done = false;
    Tween::Scale(pad.transform, 0.3f, 0.4f).SetEase(Ease::OutBounce).OnComplete([&] { done = true; });
    w.RunFrames(5);
    // Switching the object off, unlike destroying it, does not stop its tween: 5 + 19 frames are
    // the full 0.4 s.
    pad.SetActive(false);
    w.RunFrames(19);
    EXPECT_TRUE(done);
    EXPECT_EQ(pad.transform.localScale(), Vec3(0.3f));
}

TEST(Tween, CompletionCanStartTheNextStepOrDestroyTheObject) {
    World w;
    GameObject& pad = w.scene().CreateObject("Pad");
    GameObject& camera = w.scene().CreateObject("Camera");
    // Taken while the object is alive, because the pad reference may not be used after the
    // destroy, whereas a handle can still be asked about.
    const ObjectHandle padHandle = pad.handle();
    std::int64_t popInFrame = -1;
    // The inner tween starts inside the tween pass of frame 60, so it first moves in frame 61 and
    // ends 24 frames later, in frame 84. Its call then destroys the very object that it was
    // scaling, still within the pass.
    Tween::Move(camera.transform, Vec3(-10.54f, 7.18f, -17.63f), 1.0f).OnComplete([&] {
        Tween::Scale(pad.transform, 0.4f, 0.4f).SetEase(Ease::OutBounce).OnComplete([&] {
            popInFrame = w.clock().frameCount;
            w.scene().Destroy(pad);
        });
    });
    w.RunFrames(60);
    EXPECT_EQ(pad.transform.localScale(), Vec3(1)) << "the next step moved in the frame it began";
    w.RunFrames(24);
    EXPECT_EQ(popInFrame, 84);
    EXPECT_FALSE(w.scene().IsAlive(padHandle));
    EXPECT_EQ(Tweens(w).runningCount(), 0u);
}

TEST(Tween, WorldAndLocalMovesAndHeightOnly) {
    World w;
    GameObject& parent = w.scene().CreateObject("Cafe");
    parent.transform.SetLocalPosition(Vec3(10, 0, 0));
    GameObject& a = w.scene().CreateObject("A", &parent);
    GameObject& b = w.scene().CreateObject("B", &parent);
    GameObject& piece = w.scene().CreateObject("GroundMoney");
    piece.transform.SetLocalPosition(Vec3(3, 0, 4));
    Tween::Move(a.transform, Vec3(1, 2, 3), 0.5f);
    Tween::MoveLocal(b.transform, Vec3(1, 2, 3), 0.5f);
    Tween::MoveY(piece.transform, 5.0f, 0.25f);
    // Moves x by 0.1 in every Update while MoveY runs on the same transform. A height tween that
    // wrote back a remembered x would undo this; instead 30 frames bring x from 3 to 6.
    struct Slide : Component {
        void Update() override { transform().SetLocalPosition(transform().localPosition() + Vec3(0.1f, 0, 0)); }
    };
    piece.AddComponent<Slide>();
    w.RunFrames(30);
    EXPECT_EQ(a.transform.position(), Vec3(1, 2, 3));
    EXPECT_EQ(b.transform.localPosition(), Vec3(1, 2, 3));
    // The parent stands at x = 10, so the local end of 1 is 11 in the world. For the world move
    // above, the same parent must be cancelled out.
    EXPECT_EQ(b.transform.position(), Vec3(11, 2, 3));
    EXPECT_NEAR(piece.transform.position().x, 6.0f, 1e-4f) << "a height tween held x still";
    EXPECT_EQ(piece.transform.position().y, 5.0f);
    EXPECT_EQ(piece.transform.position().z, 4.0f);
}

TEST(Tween, StartedDuringAFrameWritesFromTheNextOne) {
    World w;
    auto& b = w.scene().CreateObject("Player").AddComponent<Blend>();
    // Starts a tween of zero duration in the Update of frame 10, while an older tween is already
    // writing the same field.
    struct StartInUpdate : Component {
        Blend* blend = nullptr;
        int calls = 0;
        void Update() override {
            if (world().clock().frameCount == 10)
                Tween::Float(blend->gameObject(), 5.0f, 6.0f, 0.0f, [this](float v) { blend->AnimValue = v; })
                    .OnComplete([this] { ++calls; });
        }
    };
    auto& s = w.scene().CreateObject("Starter").AddComponent<StartInUpdate>();
    s.blend = &b;
    Tween::Float(b, &Blend::AnimValue, 1.0f, 1.0f).SetEase(Ease::Linear);
    w.RunFrames(10);
    EXPECT_NEAR(b.AnimValue, 10.0f / 60.0f, 1e-5f) << "the new tween wrote in the frame it was started";
    EXPECT_EQ(s.calls, 0);
    w.RunFrames(1);
    // In frame 11 both tweens write: the older one 11/60, then the new one its end value 6.
    EXPECT_EQ(b.AnimValue, 6.0f) << "started later, it writes after the older one";
    EXPECT_EQ(s.calls, 1);
    w.RunFrames(1);
    // The short tween is over, so the older one, which never stopped, shows again at its 12th
    // frame.
    EXPECT_NEAR(b.AnimValue, 12.0f / 60.0f, 1e-5f);
}

TEST(Tween, ZeroDurationEndsInTheNextFrame) {
    World w;
    GameObject& o = w.scene().CreateObject("Prompt");
    int calls = 0;
    // Even with nothing to wait for, neither the value nor the call comes from inside the start
    // itself. Code that starts such a tween can still attach its call afterwards.
    Tween::Scale(o.transform, 0.0f, 0.0f).OnComplete([&] { ++calls; });
    EXPECT_EQ(o.transform.localScale(), Vec3(1));
    w.RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o.transform.localScale(), Vec3(0));
}

TEST(Tween, HandleOfAnEndedTweenDoesNothing) {
    World w;
    GameObject& o = w.scene().CreateObject("Coin");
    Tween t = Tween::Move(o.transform, Vec3(1, 0, 0), 0.1f);
    EXPECT_TRUE(t.running());
    w.RunFrames(6);
    EXPECT_FALSE(t.running());
    // Its slot now serves a new tween, which the old handle must not touch.
    int calls = 0;
    Tween::Move(o.transform, Vec3(2, 0, 0), 0.1f).OnComplete([&] { ++calls; });
    // Both calls on the old handle must have no effect. If they reached the new tween, 100 would
    // be added to calls in place of or beside its 1.
    t.OnComplete([&] { calls += 100; }).SetUnscaled();
    w.RunFrames(6);
    EXPECT_EQ(calls, 1);
}

// What a completion call holds lives as long as the call waits, and is let
// go once: after the call, when the tween's object goes first, and when a
// new tween takes the freed place.
TEST(Tween, ACompletionCallLetsGoOfWhatItHoldsOnce) {
    World w;
    GameObject& note = w.scene().CreateObject("Banknote");
    GameObject& coin = w.scene().CreateObject("Coin");
    // The use counts show who still holds a value: 2 means the test and the waiting call, 1 means
    // that the call has let go.
    auto heldByNote = std::make_shared<int>(1);
    auto heldByCoin = std::make_shared<int>(2);
    int calls = 0;
    std::function<void()> empty;
    Tween::Move(note.transform, Vec3(1, 0, 0), 0.2f).OnComplete([heldByNote, &calls] { calls += *heldByNote; });
    Tween::Move(coin.transform, Vec3(0, 1, 0), 0.2f).OnComplete([heldByCoin, &calls] { calls += *heldByCoin; });
    Tween::Move(coin.transform, Vec3(0, 2, 0), 0.1f).OnComplete(empty);  // an empty function is no call
    EXPECT_EQ(heldByNote.use_count(), 2);
    EXPECT_EQ(heldByCoin.use_count(), 2);
    w.scene().Destroy(coin);
    w.RunFor(0.5);
    // The note's call adds 1. The coin's would have added 2, so a wrong call shows in the sum.
    EXPECT_EQ(calls, 1) << "only the note's flight ends; the coin went first";
    EXPECT_EQ(heldByNote.use_count(), 1);
    EXPECT_EQ(heldByCoin.use_count(), 1);
    // Chained flights, each started from the end of the one before.
    int legs = 0;
    // The function hands a copy of itself to each flight, but the copies reach the original by
    // reference, so it must outlive them all. The fifth call starts nothing: four flights of 3
    // frames each fit easily into the second that follows.
    std::function<void()> leg = [&] {
        if (++legs < 5) Tween::Move(note.transform, Vec3(static_cast<float>(legs), 0, 0), 0.05f).OnComplete(leg);
    };
    leg();
    w.RunFor(1.0);
    EXPECT_EQ(legs, 5);
}

TEST(Tween, ARestartedTweenWritesAfterTheOthersAndEndsOnceWithoutItsFirstEnd) {
    World w;
    auto& b = w.scene().CreateObject("Player").AddComponent<Blend>();
    int ends = 0, laterEnds = 0;
    // The handle is kept so that the tween can be restarted; the later, unnamed one shares the
    // field to show which writes last.
    Tween kept = Tween::Float(b, &Blend::AnimValue, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++ends; });
    w.RunFrames(10);
    Tween::Float(b, &Blend::AnimValue, 5.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++laterEnds; });
    // Restart gives new start and end values but keeps duration, easing and completion call. It
    // also counts as a new start in the writing order, placing this tween behind the later one.
    ASSERT_TRUE(kept.Restart(2.0, 3.0));
    w.RunFrames(1);
    EXPECT_NEAR(b.AnimValue, 2.0f + 1.0f / 30.0f, 1e-5f) << "the restarted one writes last";
    w.RunFrames(28);  // the first start's end (frame 30) passes unheard
    EXPECT_EQ(ends, 0);
    // Frame 40, which is 30 frames after the restart at frame 10; this is the only end that is
    // reported.
    w.RunFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(b.AnimValue, 3.0f);
    EXPECT_FALSE(kept.Restart(0.0, 1.0)) << "an ended tween is not brought back";
    w.RunFrames(1);
    // At frame 41 the later tween is about halfway from its start near 0.33 towards 5, and nothing
    // writes over it any more.
    EXPECT_GT(b.AnimValue, 0.0f) << "the later tween writes again once the restarted one ended";
    EXPECT_LT(b.AnimValue, 5.0f);
    EXPECT_EQ(Tweens(w).runningCount(), 1u);
    w.RunFor(1.0);
    EXPECT_EQ(laterEnds, 1);
    EXPECT_EQ(ends, 1);
}

TEST(Tween, ACallInsideThePassCannotRestartATween) {
    World w;
    auto& b = w.scene().CreateObject("Player").AddComponent<Blend>();
    Tween other = Tween::Float(b, &Blend::fill, 1.0f, 0.5f);
    // Begins as true, so the false expected below can only come from Restart being refused inside
    // the pass.
    bool restarted = true;
    Tween::Float(b, &Blend::AnimValue, 1.0f, 0.1f).OnComplete([&] { restarted = other.Restart(0.0, 2.0); });
    w.RunFor(0.2);
    EXPECT_FALSE(restarted);
    EXPECT_TRUE(other.running());
}

namespace {

// Each LateUpdate notes what the tween pass left in AnimValue, sets it
// outright and starts the half-second tween again: a new one each frame,
// or one kept and restarted. `stepsLeft` frames step, then none do.
struct BlendStepper : Component {
    bool kept = false;
    int stepsLeft = 0;
    std::vector<float> seen;
    KeptTween tween;

    void LateUpdate() override {
        seen.push_back(AnimValue);
        // The decrement comes after the test, so a count of 1 gives exactly one step; later frames
        // only record the value.
        if (stepsLeft-- <= 0) return;
        // Changes over every 7 frames, far less than the 30 frames a tween lasts, so tweens
        // towards opposite ends overlap.
        const bool walking = (world().clock().frameCount / 7) % 2 == 0;
        AnimValue = walking ? 1.0f : 0.0f;
        const float to = walking ? 0.0f : 1.0f;
        // A new tween starts from the field's current value, so AnimValue has to be set before
        // this is called. The kept path is given the same value outright, since a restart does not
        // go through here.
        const auto make = [this, to] { return Tween::Float(*this, &BlendStepper::AnimValue, to, 0.5f); };
        if (kept)
            tween.Start(AnimValue, to, make);
        else
            make();
    }
    float AnimValue = 0;
};

}  // namespace

TEST(KeptTween, StartedEveryFrameShowsWhatANewTweenEachFrameShows) {
    std::vector<float> seen[2];
    std::size_t mostRunning[2] = {0, 0};
    for (int kept = 0; kept < 2; ++kept) {
        World w;
        auto& s = w.scene().CreateObject("Player").AddComponent<BlendStepper>();
        s.kept = kept == 1;
        // 100 frames start tweens and the other 60 only watch, long enough for the last one, at 30
        // frames, to run out.
        s.stepsLeft = 100;
        for (int frame = 0; frame < 160; ++frame) {
            w.RunFrames(1);
            mostRunning[kept] = std::max(mostRunning[kept], Tweens(w).runningCount());
        }
        seen[kept] = s.seen;
    }
    ASSERT_EQ(seen[0].size(), 160u);
    // Compared float by float: the newest tween writes last and also ends last, so the older ones
    // that pile up never show.
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(mostRunning[1], 1u);
    // One new tween a frame, each lasting 30 frames, leaves about 30 running at once, against a
    // single one when it is kept.
    EXPECT_GT(mostRunning[0], 20u);
}

// A template's instance copies its components: the copy must make its own
// tween, not restart the original's.
TEST(KeptTween, ACopyStartsWithoutTheOriginalsTween) {
    World w;
    auto& s = w.scene().CreateObject("Player").AddComponent<BlendStepper>();
    s.kept = true;
    s.stepsLeft = 1;
    // The first frame's LateUpdate starts the one tween, and the second frame steps no more,
    // leaving a running tween to copy from.
    w.RunFrames(2);
    ASSERT_EQ(Tweens(w).runningCount(), 1u);
    KeptTween copy(s.tween);
    KeptTween assigned;
    assigned = s.tween;
    // Copy construction and copy assignment must both leave the tween behind. Start then has
    // nothing to restart and has to call the function it is given, which sets made.
    for (KeptTween* other : {&copy, &assigned}) {
        bool made = false;
        other->Start(0.0, 1.0, [&] {
            made = true;
            return Tween::Float(s, &BlendStepper::AnimValue, 1.0f, 0.5f);
        });
        EXPECT_TRUE(made);
    }
    EXPECT_EQ(Tweens(w).runningCount(), 3u) << "the original's tween runs on beside the copies' own";
}
