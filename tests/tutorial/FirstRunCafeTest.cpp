// A new player's first run through the real cafe, played headless from a
// fresh save with the input script a person would type (the same file plays
// in the window with --input-script): the floor money, the tutorial pad, the
// first customer and the desk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialStage.h"
#include "app/InputScript.h"
#include "platform/input/InputService.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "state/GameEvents.h"
#include "state/SaveKeys.h"
#include "support/TestSupport.h"
#include "tutorial/Tutorial.h"

using namespace lc;

namespace {

struct FirstRun : test::TutorialStage {
    InputScript script = InputScript::Load(test::Fixture("scripts/first_run.txt"));
    // What the game said the score did, and the prompts it showed.
    long long told = 0;
    std::vector<std::string> prompts;

    FirstRun() : TutorialStage({}, {}, CafePath()) {
        GameEvents::Of(board()).Listen([this](const GameEvent& e) {
            told += e.scoreChange;
            if (e.kind == GameEvent::Kind::Prompt) prompts.push_back(e.what);
        });
    }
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
        for (GameObject* piece : At("Cafe/GroundCash").children()) left += piece->transform.localScale().x > 0.0f;
        return left;
    }
};

}  // namespace

TEST(FirstRunCafe, ANewPlayerPlaysThroughTheFirstPaymentOnToTheNextPad) {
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

    run.PlayTo(60.0);  // the player walks to the desk and serves the customer
    EXPECT_FALSE(run.player().isMovement || run.follow().isTutorialOn) << "no prompt is left holding the player";
    EXPECT_EQ(run.Key(keys::Tutorial), 1);
    EXPECT_EQ(run.Key(keys::FirstCustomerTutorial), 1);
    EXPECT_EQ(run.Key(keys::CashierTutorial), 1);
    EXPECT_EQ(run.told, run.Key(keys::Score)) << "every move of the score was told";
    EXPECT_EQ(run.prompts, (std::vector<std::string>{"GroundCash", "TutorialPad", "FirstCustomer", "FirstPayment"}));
    // The player served the first customer at the desk: its flat first pay.
    EXPECT_EQ(run.Key(keys::Score), 170);
    EXPECT_EQ(run.Key(keys::CashierDirection), 1);
    EXPECT_FALSE(run.Shown("Player/DirectionArrow")) << "the desk is found; the arrow goes for good";
    EXPECT_EQ(run.Key(keys::ReachCoinFast), 0);
    EXPECT_EQ(run.Key(keys::LandPlusTutorial), 0);

    // The game goes on with the regular pads: the next computer's pad takes
    // what the first payment brought.
    run.PlayTo(66.0);
    EXPECT_EQ(run.Key(keys::Score), 0);
    EXPECT_EQ(run.Key(keys::ComputerBuyPrice), 200 - 170);
    EXPECT_EQ(run.Errors(), "");
}
