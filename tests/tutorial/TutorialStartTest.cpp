// What the tutorial sets up at every start, from the saved keys: a first
// stage left unfinished starts over, a finished one shows what was bought,
// and the desk is as the prompts left it.
#include <gtest/gtest.h>

#include "TutorialStage.h"
#include "platform/physics/BoxCollider.h"
#include "state/SaveKeys.h"
#include "player/Controller_Player.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::TutorialStage;

// Each row gets a fresh stage with its own world and saved keys, so no row sees what an earlier
// one left. The expectations read the state after exactly one frame.
TEST(TutorialStart, TheSceneIsRebuiltFromTheSavedKeys) {
    struct Case {
        const char* name;
        TutorialStage::Save saved;
        // Decides whether the second pad shows: with the first stage done, the pad is up at scale
        // 0.3 without such a computer, and hidden at 0.01 with one.
        bool secondComputer;  // a regular computer bought after the tutorial one
        // Expected:
        int score;
        int padPrice;
        // Compared with isMovement, which is true while the player is held, not while it walks.
        bool frozen;
        bool tutorialPc, groundCash, secondPlus;
        float secondPlusScale;
        bool arrow, deskOn;
        // Uniform scale of the ring at the desk: 0 while the service zone is off, 1.6 once the
        // saved cashier direction has turned it on.
        float ring;
    };
    // The second row shows the reset: a saved score of 275 and price of 230 without the Tutorial
    // key must come out as 0 and 500, the same as a new game.
    const Case cases[] = {
        {"new game", {}, false, 0, 500, true, false, true, false, 0.01f, true, false, 0.0f},
        {"first stage broken off: it starts over",
         {{keys::Score, 275}, {keys::TutorialComputerBuyPrice, 230}},
         false, 0, 500, true, false, true, false, 0.01f, true, false, 0.0f},
        {"first stage done, no computer after it",
         {{keys::Tutorial, 1}, {keys::Score, 340}},
         false, 340, 500, false, true, false, true, 0.3f, true, false, 0.0f},
        {"first stage done, a computer bought after it",
         {{keys::Tutorial, 1}, {keys::Score, 340}},
         true, 340, 500, false, true, false, false, 0.01f, true, false, 0.0f},
        {"first payment shown, desk reached",
         {{keys::Tutorial, 1}, {keys::Score, 90}, {keys::CashierTutorial, 1}, {keys::CashierDirection, 1}},
         true, 90, 500, false, true, false, false, 0.01f, false, true, 1.6f},
        {"upgrade area shown too",
         {{keys::Tutorial, 1}, {keys::CashierTutorial, 2}, {keys::CashierDirection, 1}},
         true, 0, 500, false, true, false, false, 0.01f, false, true, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra computer is added after the scene is loaded but before the first frame, so the
        // tutorial's start already finds it under Computers.
        TutorialStage stage(c.saved, [&](World& world) {
            if (c.secondComputer) world.scene().CreateObject("Computer").SetParent(world.scene().Find("Computers"));
        });
        EXPECT_EQ(Tutorial::instance, &stage.board());
        // The last row saves no score, so its expected 0 is what an absent key reads as.
        EXPECT_EQ(stage.Key(keys::Score), c.score);
        EXPECT_EQ(stage.Text("Interface/Score"), std::to_string(c.score));
        EXPECT_EQ(stage.Text("Pads/TutorialPad/Price"), std::to_string(c.padPrice));
        EXPECT_EQ(stage.player().isMovement, c.frozen);
        EXPECT_EQ(stage.Shown("Computers/TutorialComputer"), c.tutorialPc);
        EXPECT_EQ(stage.Shown("Computers/TutorialComputer/Screen"), c.tutorialPc);
        EXPECT_FALSE(stage.Shown("Pads/TutorialPad")) << "the pad pops in by its prompt only";
        EXPECT_EQ(stage.Shown("GroundCash"), c.groundCash);
        EXPECT_EQ(stage.Shown("Pads/ComputerPad0"), c.secondPlus);
        EXPECT_EQ(stage.At("Pads/ComputerPad0").transform.localScale(), Vec3(c.secondPlusScale));
        EXPECT_EQ(stage.Shown("Player/DirectionArrow"), c.arrow);
        EXPECT_EQ(stage.At("Desk/ServiceZone").GetComponent<BoxCollider>()->enabled(), c.deskOn);
        EXPECT_EQ(stage.At("Desk/ServiceRing").transform.localScale(), Vec3(c.ring));
        EXPECT_FALSE(stage.board().isGroundCashDirection || stage.board().isComputerDirection ||
                     stage.board().isCashierDirection)
            << "no direction is set at start";
        // A restarted stage must also write the full price back to the save, not just show it: in
        // the second row the stored 230 has to become 500. The finished rows save no price, so
        // only their label is checked.
        if (c.frozen) {
            EXPECT_EQ(stage.Key(keys::TutorialComputerBuyPrice), 500);
        }
    }
}
