// Buying the tutorial computer: standing on the tutorial pad for more than
// 2 s moves 10 from the score to the price every frame while banknotes fly
// to the pad; the last step pays for the computer and lets the first
// customer in.
#include <gtest/gtest.h>

#include <set>

#include "TutorialStage.h"
#include "customers/CustomerManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "state/SaveKeys.h"
#include "platform/prefs/PrefStore.h"
#include "player/Controller_Player.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::TutorialStage;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const Vec3 kOnPad(30, 0, 0);
const Vec3 kOffPad(24, 0, 0);

// A new game whose floor money is in (`score`) and whose tutorial-pad
// prompt is over: the pad stands there, the player is free.
struct AtThePad : TutorialStage {
    explicit AtThePad(int score = 500) {
        world().RunFor(6.5);
        SetKey(keys::Score, score);
        world().RunFor(7.0);
    }
    // Runs frames and counts the banknotes that set off meanwhile.
    int NotesDuring(double seconds) {
        int created = 0;
        for (int f = static_cast<int>(seconds * 60 + 0.5); f > 0; --f) {
            world().RunFrames(1);
            for (GameObject* note : At("FlyingCash").children())
                if (seen_.insert(note->handle().generation * 100000u + note->handle().index).second) ++created;
        }
        return created;
    }
    int Price() { return Key(keys::TutorialComputerBuyPrice); }

private:
    std::set<unsigned> seen_;
};

}  // namespace

TEST(TutorialDrain, TwoSecondsOnThePadOrLessDrainNothing) {
    AtThePad stage;
    ASSERT_TRUE(stage.Shown("Pads/TutorialPad"));
    ASSERT_FALSE(stage.player().isMovement);
    stage.PutPlayerAt(kOnPad);
    EXPECT_EQ(stage.NotesDuring(1.9), 0);
    stage.PutPlayerAt(kOffPad);
    stage.world().RunFor(0.2);
    stage.PutPlayerAt(kOnPad);  // the clock starts over
    EXPECT_EQ(stage.NotesDuring(1.9), 0);
    EXPECT_EQ(stage.Price(), 500);
    EXPECT_EQ(stage.Key(keys::Score), 500);
}

TEST(TutorialDrain, PastTwoSecondsEveryFrameMoves10AndBanknotesFlyEveryTenthOfASecond) {
    AtThePad stage;
    stage.PutPlayerAt(kOnPad);
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Price() < 500; }, 3.0));
    const std::size_t pulses = stage.world().services().Get<Haptics>().pulses().size();
    const int notes = stage.NotesDuring(0.5);  // 30 frames
    EXPECT_EQ(stage.Price(), 500 - 10 * 31);
    EXPECT_EQ(stage.Key(keys::Score), 500 - 10 * 31);
    EXPECT_EQ(stage.Text("Pads/TutorialPad/Price"), std::to_string(stage.Price()));
    EXPECT_EQ(stage.Text("Interface/Score"), std::to_string(stage.Key(keys::Score)));
    EXPECT_EQ(stage.world().services().Get<Haptics>().pulses().size(), pulses + 30);
    EXPECT_EQ(stage.world().services().Get<Haptics>().pulses().back(), 15);
    EXPECT_NEAR(notes, 5, 1);

    // Leaving keeps the price still owed; at most one more banknote leaves.
    stage.PutPlayerAt(kOffPad);
    stage.world().RunFrames(2);
    const int owed = stage.Price();
    EXPECT_LE(stage.NotesDuring(1.0), 1);
    EXPECT_EQ(stage.Price(), owed);
    EXPECT_FALSE(stage.board().buyPC);

    // Back on the pad the drain goes on from there, after 2 s again.
    stage.PutPlayerAt(kOnPad);
    stage.world().RunFor(2.0 - 2 * kFrame);
    EXPECT_EQ(stage.Price(), owed);
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Key(keys::Tutorial) == 1; }, 2.0));
    EXPECT_EQ(stage.Key(keys::Score), 0);
}

TEST(TutorialDrain, PayingTheLastTenBuysTheComputerAndLetsTheFirstCustomerIn) {
    AtThePad stage(650);
    const int plays = stage.At("Sounds/BuyComputer").GetComponent<AudioSource>()->playCount();
    stage.PutPlayerAt(kOnPad);
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Key(keys::Tutorial) == 1; }, 4.0));
    EXPECT_EQ(stage.Price(), 0);
    EXPECT_EQ(stage.Key(keys::Score), 150) << "the rest of the floor money stays";
    EXPECT_EQ(stage.Text("Interface/Score"), "150");
    EXPECT_EQ(stage.At("Sounds/BuyComputer").GetComponent<AudioSource>()->playCount(), plays + 1);
    EXPECT_FALSE(stage.Shown("Pads/TutorialPad"));
    EXPECT_TRUE(stage.Shown("Computers/TutorialComputer"));
    EXPECT_TRUE(stage.Shown("Computers/TutorialComputer/Screen"));
    EXPECT_TRUE(stage.Shown("Pads/ComputerPad0"));
    EXPECT_EQ(stage.At("Customers").childCount(), 1u) << "the first customer comes in at once";
    EXPECT_EQ(CustomerManager::instance->CustomerQueForCash, 1);
    GameObject* burst = stage.world().scene().Find("Burst(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform.position(), stage.At("Computers/TutorialComputer").transform.position() + Vec3(0, 1.5f, 0));
    EXPECT_FALSE(stage.board().buyPC);

    stage.world().RunFor(0.5);
    EXPECT_EQ(stage.At("Computers/TutorialComputer").transform.localScale(), Vec3(0.9f));
    EXPECT_EQ(stage.At("Pads/ComputerPad0").transform.localScale(), Vec3(0.3f));
    const int score = stage.Key(keys::Score);
    stage.world().RunFor(3.0);
    EXPECT_EQ(stage.Key(keys::Score), score) << "standing on after the purchase drains nothing";
}

// Quitting in the middle of the first stage loses its progress: the next
// start puts the floor money back and begins again from the first prompt.
TEST(TutorialDrain, ARestartInTheMiddleOfTheStageStartsItOver) {
    std::vector<std::pair<std::string, int>> kept;
    {
        AtThePad stage;
        stage.PutPlayerAt(kOnPad);
        ASSERT_TRUE(stage.RunUntil([&] { return stage.Price() <= 300; }, 4.0));
        kept = stage.world().services().Get<PrefStore>().All();
    }
    TutorialStage::Save saved;
    for (const auto& [key, value] : kept) saved.emplace_back(key, value);
    TutorialStage again(saved);
    EXPECT_EQ(again.Key(keys::Tutorial), 0);
    EXPECT_EQ(again.Key(keys::Score), 0);
    EXPECT_EQ(again.Key(keys::TutorialComputerBuyPrice), 500);
    EXPECT_EQ(again.Text("Pads/TutorialPad/Price"), "500");
    EXPECT_TRUE(again.Shown("GroundCash"));
    EXPECT_FALSE(again.Shown("Pads/TutorialPad"));
    EXPECT_TRUE(again.player().isMovement);
    again.world().RunFor(2.1);
    EXPECT_TRUE(again.Shown("Interface/Text1")) << "the ground-cash prompt again";
}

// The tutorial pad drains as the cafe's pads do: a score short of a step
// pays what it holds and stops at 0, and a price off the tens (a damaged
// save) is bought by a smaller last step instead of draining past it.
TEST(TutorialDrain, TheScoreNeverGoesBelowZeroAndAnOddPriceIsStillBought) {
    struct Case {
        const char* name;
        int score;
        int owed;
        int scoreAfter;
        int owedAfter;
        int stage;
    } cases[] = {
        {"score short of a step", 5, 500, 0, 495, 0},
        {"price off the tens", 100, 25, 75, 0, 1},
    };
    for (const Case& c : cases) {
        AtThePad stage;
        stage.SetKey(keys::Score, c.score);
        stage.SetKey(keys::TutorialComputerBuyPrice, c.owed);
        stage.PutPlayerAt(kOnPad);
        stage.world().RunFor(3.0);
        EXPECT_EQ(stage.Key(keys::Score), c.scoreAfter) << c.name;
        EXPECT_EQ(stage.Price(), c.owedAfter) << c.name;
        EXPECT_EQ(stage.Key(keys::Tutorial), c.stage) << c.name;
    }
}
