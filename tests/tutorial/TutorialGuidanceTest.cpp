// The first stage's two prompts and the direction arrow: the ground-cash
// prompt from the first frame of a new game, the tutorial-pad prompt once
// the floor money is in, and where the arrow points.
#include <gtest/gtest.h>

#include <cmath>

#include "TutorialStage.h"
#include "state/SaveKeys.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "tutorial/ArrowLookAt.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::TutorialStage;

namespace {

// Waits end on whole frames, so the timing checks allow two frames, about 0.033 s, either way.
constexpr double kFrame = 1.0 / 60.0;

// Seconds from now until `done` first holds (within 10 s), to a frame.
template <class F>
double SecondsUntil(TutorialStage& stage, F done) {
    // Reads the game clock, so a wait is measured from where the previous one ended and the
    // tolerances of a chain of waits do not add up.
    const double from = stage.world().clock().time;
    EXPECT_TRUE(stage.RunUntil(done, 10.0));
    return stage.world().clock().time - from;
}

}  // namespace

// Follows one prompt from start to end: the camera stops following at 1 s, the text shows at 2 s
// and goes at 5 s, and the player is free at 6 s.
TEST(TutorialGuidance, GroundCashPromptFromTheFirstFrameOfANewGame) {
    TutorialStage stage;
    Tutorial& board = stage.board();
    EXPECT_TRUE(stage.player().isMovement) << "stopped from the start";
    EXPECT_FALSE(stage.follow().isTutorialOn) << "the camera still follows for a second";
    EXPECT_FALSE(board.isGroundCashDirection);

    EXPECT_NEAR(SecondsUntil(stage, [&] { return stage.follow().isTutorialOn; }), 1.0, 2 * kFrame);
    EXPECT_TRUE(board.isGroundCashDirection);
    EXPECT_TRUE(stage.Shown("Player/DirectionArrow"));
    // The prompt keeps the camera's place in temp before moving it; the last check needs this copy
    // to see that the camera came back.
    const Vec3 saved = board.temp;
    EXPECT_EQ(saved, stage.camera().transform.position());

    EXPECT_NEAR(SecondsUntil(stage, [&] { return stage.Shown("Interface/Text1"); }), 1.0, 2 * kFrame);
    EXPECT_EQ(stage.camera().transform.localPosition(), Tutorial::kGroundCashPrompt.spot);
    EXPECT_TRUE(stage.Shown("Interface/Pointer"));
    EXPECT_EQ(stage.At("Player/DirectionArrow").transform.localScale(), Vec3(1.0f)) << "popped in by now";

    EXPECT_NEAR(SecondsUntil(stage, [&] { return !stage.Shown("Interface/Text1"); }), 3.0, 2 * kFrame);
    EXPECT_FALSE(stage.Shown("Interface/Pointer"));
    EXPECT_TRUE(stage.player().isMovement);
    EXPECT_NEAR(SecondsUntil(stage, [&] { return !stage.player().isMovement; }), 1.0, 2 * kFrame);
    EXPECT_FALSE(stage.follow().isTutorialOn);
    // The saved place equalled the world position but is compared with the local one here; the two
    // agree only while the camera's parent adds no offset.
    EXPECT_EQ(stage.camera().transform.localPosition(), saved);
}

TEST(TutorialGuidance, TutorialPadPromptOnceTheFloorMoneyIsIn) {
    TutorialStage stage;
    stage.world().RunFor(6.5);  // past the ground-cash prompt
    Tutorial& board = stage.board();
    ASSERT_FALSE(stage.player().isMovement);
    // Set by hand, so that finding it false after the next frame shows that the prompt cleared it.
    board.isGroundCashDirection = true;
    stage.SetKey(keys::Score, 500);
    stage.world().RunFrames(1);
    EXPECT_TRUE(stage.player().isMovement && stage.follow().isTutorialOn) << "both stop at once";
    EXPECT_FALSE(board.isGroundCashDirection);
    EXPECT_TRUE(board.isComputerDirection);
    const Vec3 still = stage.camera().transform.position();
    EXPECT_EQ(board.temp, still);

    // One frame has already run since the score changed, so this completes the first second.
    stage.world().RunFor(1.0 - kFrame);
    EXPECT_EQ(stage.camera().transform.position(), still) << "the camera stands still for a second";
    EXPECT_NEAR(SecondsUntil(stage, [&] { return stage.Shown("Pads/TutorialPad"); }), 1.0, 2 * kFrame);
    EXPECT_EQ(stage.camera().transform.position(), Tutorial::kTutorialPadPrompt.spot);
    EXPECT_FALSE(stage.Shown("Interface/Text2")) << "the text waits for the pad to pop in";
    EXPECT_NEAR(SecondsUntil(stage, [&] { return stage.Shown("Interface/Text2"); }), 0.4, 2 * kFrame);
    EXPECT_EQ(stage.At("Pads/TutorialPad").transform.localScale(), Vec3(0.3f));
    EXPECT_NEAR(SecondsUntil(stage, [&] { return !stage.Shown("Interface/Text2"); }), 3.0, 2 * kFrame);
    EXPECT_NEAR(SecondsUntil(stage, [&] { return !stage.player().isMovement; }), 1.0, 2 * kFrame);
    EXPECT_FALSE(stage.follow().isTutorialOn);
    EXPECT_EQ(stage.camera().transform.position(), still);
    EXPECT_TRUE(board.isComputerDirection) << "the arrow keeps pointing at the first computer";
}

// The pad comes up on the first frame the saved score reaches 500 or more
// while the first stage runs. At exactly 500 alone, a score that steps past
// it (two pieces in one frame) would leave a new player without the pad.
TEST(TutorialGuidance, TheTutorialPadPromptComesAtAnyScoreOf500OrMore) {
    struct Case {
        const char* name;
        int tutorial;
        int score;
        bool prompt;
    };
    for (const Case& c : {Case{"exactly 500", 0, 500, true}, Case{"475 to 525 in one frame", 0, 525, true},
                          Case{"more pieces than needed", 0, 650, true}, Case{"one piece short", 0, 475, false},
                          Case{"first stage over", 1, 500, false}}) {
        SCOPED_TRACE(c.name);
        TutorialStage stage({{keys::Tutorial, c.tutorial}});
        stage.world().RunFor(6.5);
        stage.SetKey(keys::Score, c.score);
        // The pad shows about 2 s after the score is reached, so 3 s is enough to see it come, or
        // to see that it stays away.
        stage.world().RunFor(3.0);
        EXPECT_EQ(stage.Shown("Pads/TutorialPad"), c.prompt);
        EXPECT_EQ(stage.board().isComputerDirection, c.prompt);
    }
}

// Takes the score to 500, below it and back again; the second crossing must not start the prompt
// anew.
TEST(TutorialGuidance, TheTutorialPadPromptRunsOncePerStart) {
    TutorialStage stage;
    stage.world().RunFor(6.5);
    stage.SetKey(keys::Score, 500);
    // The whole prompt takes 1 + 1 + 0.4 + 3 + 1 = 6.4 s, so after 7 s the player is free again.
    stage.world().RunFor(7.0);
    ASSERT_FALSE(stage.player().isMovement);
    stage.SetKey(keys::Score, 490);
    stage.world().RunFrames(1);
    stage.SetKey(keys::Score, 500);
    // A prompt stops the player and the camera in the first frame after the score gets there, so
    // two frames would show a second one.
    stage.world().RunFrames(2);
    EXPECT_FALSE(stage.player().isMovement || stage.follow().isTutorialOn);
}

TEST(TutorialGuidance, TheArrowTurnsFlatTowardsTheGoalThatWins) {
    struct Case {
        const char* name;
        bool cash, computer, desk;
        const char* faces;  // nullptr: keeps its rotation
    };
    const Case cases[] = {
        {"floor money", true, false, false, "GroundCash"},
        {"first computer", false, true, false, "Computers/TutorialComputer"},
        {"desk", false, false, true, "Desk"},
        {"the floor money wins over the first computer", true, true, false, "GroundCash"},
        {"the floor money wins over the desk", true, false, true, "GroundCash"},
        {"the desk wins over the first computer", false, true, true, "Desk"},
        {"no goal", false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialStage stage({{keys::Tutorial, 1}});
        GameObject& arrow = stage.At("Player/DirectionArrow");
        stage.At("Player").transform.SetPosition(Vec3(0, 0, 0));
        // Targets at different heights: the arrow must still lie flat.
        stage.At("GroundCash").transform.SetPosition(Vec3(0, -3, 10));
        // From the player at the origin the goals lie at bearings of 0, 90 and 225 degrees, far
        // enough apart to tell which one won.
        stage.At("Computers/TutorialComputer").transform.SetPosition(Vec3(10, 4, 0));
        stage.At("Desk").transform.SetPosition(Vec3(-10, 2, -10));
        // 33 degrees matches none of those bearings, so a turn would show in the case that has no
        // goal.
        const Quat start = EulerToQuat(Vec3(0, 33, 0));
        arrow.transform.SetRotation(start);
        Tutorial& board = stage.board();
        board.isGroundCashDirection = c.cash;
        board.isComputerDirection = c.computer;
        board.isCashierDirection = c.desk;
        // A single frame has to complete the turn, as the angles are checked right after it.
        stage.world().RunFrames(1);
        if (!c.faces) {
            EXPECT_EQ(arrow.transform.rotation(), start);
            continue;
        }
        const Vec3 to = stage.At(c.faces).transform.position() - arrow.transform.position();
        // atan2(x, z) measures from +z towards +x. For the desk it gives about -135 degrees, and
        // adding 360 makes that 225; for the computer 90 + 360 = 450 wraps back to 90. This puts
        // the bearing in the 0 to 360 range that the arrow's angle is compared in.
        const float bearing = std::fmod(glm::degrees(std::atan2(to.x, to.z)) + 360.0f, 360.0f);
        const Vec3 angles = arrow.transform.eulerAngles();
        EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
        EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
        EXPECT_NEAR(angles.y, bearing, 1e-2f);
    }
}
