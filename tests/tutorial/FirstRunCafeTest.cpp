// A new player's first run through the real cafe, played headless from a
// fresh save with the input script a person would type (the same file plays
// in the window with --input-script): the floor money, the tutorial pad, the
// first customer and the desk.
#include <gtest/gtest.h>

#include "TutorialStage.h"
#include "app/InputScript.h"
#include "platform/input/InputService.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "state/SaveKeys.h"
#include "support/TestSupport.h"
#include "tutorial/Tutorial.h"

using namespace lc;

namespace {

struct FirstRun : test::TutorialStage {
    InputScript script = InputScript::Load(test::Fixture("scripts/first_run.txt"));

    FirstRun() : TutorialStage({}, {}, CafePath()) {}
    // Plays the script on until the game time `until`.
    void PlayTo(double until) {
        InputService& input = world().services().Get<InputService>();
        while (world().clock().time < until) {
            script.FeedUntil(world().clock().unscaledTime + 1.0 / 60.0, input);
            world().RunFrames(1);
        }
    }
    int PiecesLeft() {
        int left = 0;
        for (GameObject* piece : At("Cafe/GroundCash").children()) left += piece->transform.localScale.x > 0.0f;
        return left;
    }
};

}  // namespace

TEST(FirstRunCafe, ANewPlayerPlaysTheFirstStageThroughToTheFirstPayment) {
    FirstRun run;
    run.PlayTo(5.0);
    EXPECT_TRUE(run.Shown("Interface/PromptTexts/Text1")) << "the ground-cash prompt";
    EXPECT_TRUE(run.player().isMovement);

    run.PlayTo(12.5);  // the walk over the floor money
    EXPECT_EQ(run.PiecesLeft(), 0);
    EXPECT_EQ(run.Key(keys::Score), 500);
    EXPECT_TRUE(run.player().isMovement) << "the tutorial-pad prompt holds the player";

    run.PlayTo(16.0);
    EXPECT_TRUE(run.Shown("Cafe/Pads/TutorialPad"));
    EXPECT_TRUE(run.Shown("Interface/PromptTexts/Text2"));

    run.PlayTo(26.0);  // on the pad
    EXPECT_EQ(run.Key(keys::Tutorial), 1);
    EXPECT_EQ(run.Key(keys::TutorialComputerBuyPrice), 0);
    EXPECT_EQ(run.Key(keys::Score), 0);
    EXPECT_TRUE(run.Shown("Cafe/Computers/TutorialComputer"));
    EXPECT_FALSE(run.Shown("Cafe/Pads/TutorialPad"));
    EXPECT_TRUE(run.Shown("Cafe/Pads/ComputerPad0"));
    EXPECT_GE(run.At("Customers").childCount(), 1u) << "the first customer is on its way";

    run.PlayTo(32.0);
    EXPECT_EQ(run.Key(keys::FirstCustomerTutorial), 1);
    EXPECT_TRUE(run.Shown("Interface/PromptTexts/Text3"));

    run.PlayTo(48.0);  // the player starts the play time; the customer goes to the desk
    EXPECT_EQ(run.Key(keys::CashierTutorial), 1);
    EXPECT_TRUE(run.board().isCashierDirection) << "the arrow turns to the desk";
    EXPECT_FALSE(run.board().isComputerDirection);

    run.PlayTo(60.0);  // the player walks to the desk
    EXPECT_FALSE(run.player().isMovement || run.follow().isTutorialOn) << "no prompt is left holding the player";
    EXPECT_EQ(run.Key(keys::Tutorial), 1);
    EXPECT_EQ(run.Key(keys::FirstCustomerTutorial), 1);
    EXPECT_EQ(run.Key(keys::CashierTutorial), 1);
    EXPECT_EQ(run.Errors(), "");
}
