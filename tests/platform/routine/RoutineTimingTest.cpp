/*
 * Checks in which frame, and at which point of it, a waiting routine goes on. RunFrames advances
 * the clock at 60 frames a second, so a wait of s seconds is due s times 60 frames after the one
 * it began in, rounded up and at least one. Stepper notes the frame number of each step, and
 * FrameLogger puts Update, routine and LateUpdate lines in one log to show their order. Time
 * scale, pauses and several routines due in the same frame are tested on top of that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RoutineProbe.h"
#include "platform/routine/RoutineScheduler.h"

using namespace lc;
using lc::test::FrameAlive;
using lc::test::Stepper;

namespace {

// Writes its frame hooks into a shared log, and can start a routine from
// inside its Update.
struct FrameLogger : Component {
    std::vector<std::string>* log = nullptr;
    // At -1 it matches no frame, so startRoutine may stay unset. With any frame that will be
    // reached, startRoutine has to be set first, as calling an empty std::function throws.
    std::int64_t startInFrame = -1;
    std::function<void()> startRoutine;

    void Update() override {
        log->push_back("update " + std::to_string(world().clock().frameCount));
        // The update line is written before the routine starts, so the log keeps the order in
        // which things ran.
        if (world().clock().frameCount == startInFrame) startRoutine();
    }
    void LateUpdate() override { log->push_back("late " + std::to_string(world().clock().frameCount)); }

    // Logs nothing before its wait, so a "routine" line marks a resume and not the start.
    Routine LogAfter(float seconds) {
        co_await Wait(seconds);
        log->push_back("routine " + std::to_string(world().clock().frameCount));
    }
};

struct WaitCase {
    const char* name;
    float seconds;
    // Counted from the frame in which the routine was started.
    std::int64_t framesLater;  // at 60 frames a second
};

}  // namespace

TEST(RoutineTiming, FirstStepRunsInsideStartRoutine) {
    World w;
    auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
    StartRoutine(s.WaitOnce(0.25f));
    ASSERT_EQ(s.stepFrames.size(), 1u);
    // No frame has run yet, so the first step can only have happened inside StartRoutine.
    EXPECT_EQ(s.stepFrames[0], 0);
    EXPECT_EQ(w.System<RoutineScheduler>().runningCount(), 1u);
}

// For example 0.26 s is 15.6 frames, so the routine started in frame 3 resumes in frame 19, 16
// later. Zero and negative waits still give up the current frame.
TEST(RoutineTiming, WaitResumesInFirstLaterFrameWhoseTimeHasCome) {
    const WaitCase cases[] = {
        {"zero waits one frame", 0.0f, 1},
        {"negative waits one frame", -1.0f, 1},
        {"one frame", 1.0f / 60.0f, 1},
        {"quarter second", 0.25f, 15},
        {"just past a frame", 0.26f, 16},
        {"half second", 0.5f, 30},
        {"one second", 1.0f, 60},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
        w.RunFrames(3);
        StartRoutine(s.WaitOnce(c.seconds));
        // Stops one frame short to catch an early resume. For the one-frame cases this runs no
        // frames at all.
        w.RunFrames(static_cast<int>(c.framesLater) - 1);
        EXPECT_EQ(s.stepFrames.size(), 1u) << "resumed early";
        w.RunFrames(1);
        ASSERT_EQ(s.stepFrames.size(), 2u) << "not resumed on time";
        EXPECT_EQ(s.stepFrames[1], 3 + c.framesLater);
    }
}

TEST(RoutineTiming, NextFrameResumesInTheFollowingFrame) {
    World w;
    auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
    w.RunFrames(5);
    StartRoutine(s.NextFrameOnce());
    w.RunFrames(1);
    EXPECT_EQ(s.stepFrames, (std::vector<std::int64_t>{5, 6}));
}

TEST(RoutineTiming, ResumesAfterUpdateAndBeforeLateUpdateCountingFromItsFrame) {
    struct StartedInUpdate {
        float seconds;
        std::int64_t resumeFrame;  // started in the Update of frame 2
    };
    // Started in frame 2, a quarter second ends 15 frames later in 17, and a zero wait ends in 3.
    // The zero wait must not resume in frame 2, although routines have yet to resume there when
    // Update starts it.
    for (const StartedInUpdate& c : {StartedInUpdate{0.25f, 17}, StartedInUpdate{0.0f, 3}}) {
        SCOPED_TRACE(c.seconds);
        World w;
        std::vector<std::string> log;
        auto& f = w.scene().CreateObject("Desk").AddComponent<FrameLogger>();
        f.log = &log;
        f.startInFrame = 2;
        // Holds references to the component and the case, which both live until the loop body
        // ends.
        f.startRoutine = [&f, &c] { StartRoutine(f.LogAfter(c.seconds)); };
        // Three frames past the resume, so a routine that resumed twice would be counted below.
        w.RunFrames(static_cast<int>(c.resumeFrame) + 3);
        const std::string frame = std::to_string(c.resumeFrame);
        const auto at = std::find(log.begin(), log.end(), "update " + frame);
        ASSERT_NE(at, log.end());
        // The three lines must stand next to each other, which puts the resume between Update and
        // LateUpdate of one frame.
        EXPECT_EQ(std::vector<std::string>(at, at + 3),
                  (std::vector<std::string>{"update " + frame, "routine " + frame, "late " + frame}));
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("routine"); }),
                  1);
    }
}

TEST(RoutineTiming, GameWaitsFollowTimeScaleAndUnscaledWaitsDoNot) {
    struct ScaleCase {
        float timeScale;
        std::int64_t gameFrames;  // frames until Wait(0.5f) resumes; -1 never
    };
    // Half a second of game time takes 30 / timeScale frames: 15 at double speed and 60 at half
    // speed. At scale zero game time stands still.
    const ScaleCase cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}, {0.0f, -1}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.timeScale);
        World w;
        auto& game = w.scene().CreateObject("Game").AddComponent<Stepper>();
        auto& real = w.scene().CreateObject("Real").AddComponent<Stepper>();
        w.clock().timeScale = c.timeScale;
        StartRoutine(game.WaitOnce(0.5f));
        StartRoutine(real.WaitUnscaledOnce(0.5f));
        // Twice the longest finite case, so at scale zero the game routine has had ample time to
        // resume wrongly.
        w.RunFrames(120);
        ASSERT_EQ(real.stepFrames.size(), 2u);
        // The same for every scale, since this wait counts unscaled time.
        EXPECT_EQ(real.stepFrames[1], 30);
        if (c.gameFrames < 0) {
            EXPECT_EQ(game.stepFrames.size(), 1u);
        } else {
            ASSERT_EQ(game.stepFrames.size(), 2u);
            EXPECT_EQ(game.stepFrames[1], c.gameFrames);
        }
    }
}

TEST(RoutineTiming, PausedGameWaitGoesOnWhenTimeRunsAgain) {
    World w;
    auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
    StartRoutine(s.WaitOnce(0.5f));
    w.RunFrames(15);  // a quarter second has passed
    w.clock().timeScale = 0;
    w.RunFrames(600);
    EXPECT_EQ(s.stepFrames.size(), 1u);
    w.clock().timeScale = 1;
    w.RunFrames(15);
    ASSERT_EQ(s.stepFrames.size(), 2u);
    // 15 frames before the pause, 600 during it and 15 after: the part already waited is kept.
    EXPECT_EQ(s.stepFrames[1], 630);
}

TEST(RoutineTiming, LoopingRoutineStepsAtItsInterval) {
    World w;
    auto& s = w.scene().CreateObject("Arrivals").AddComponent<Stepper>();
    StartRoutine(s.Forever(0.1f));
    w.RunFrames(30);
    // 0.1 s is six frames, and each wait starts in the frame where the last one ended. Any drift
    // from rounding would show as a step in frame 7 or 13.
    EXPECT_EQ(s.stepFrames, (std::vector<std::int64_t>{0, 6, 12, 18, 24, 30}));
}

TEST(RoutineTiming, RoutinesResumeInTheOrderTheyWereStarted) {
    World w;
    std::vector<int> order;
    struct Tagged : Component {
        std::vector<int>* order = nullptr;
        Routine Note(int id) {
            co_await Wait(0.1f);
            order->push_back(id);
        }
    };
    auto& a = w.scene().CreateObject("A").AddComponent<Tagged>();
    auto& b = w.scene().CreateObject("B").AddComponent<Tagged>();
    a.order = b.order = &order;
    // Started across the two components as b, a, b, so neither the order of creation nor grouping
    // by object would give 1, 2, 3. All three fall due in frame 6.
    StartRoutine(b.Note(1));
    StartRoutine(a.Note(2));
    StartRoutine(b.Note(3));
    w.RunFrames(6);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RoutineTiming, WaitsBeforeTheFirstFrameCountFromTimeZero) {
    World w;
    auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
    StartRoutine(s.WaitOnce(0.25f));
    w.RunFrames(15);
    // The start is noted as frame 0, and the first frame run already counts towards the wait.
    EXPECT_EQ(s.stepFrames, (std::vector<std::int64_t>{0, 15}));
    EXPECT_EQ(FrameAlive::count, 0);
}
