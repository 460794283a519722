// The prompts' shared steps on the tutorial board: the player stops, the
// camera flies out and back, the text and pointer show for their time, and
// the player is released at the end, even when whoever raised the prompt is
// gone by then.
#include <gtest/gtest.h>

#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/routine/Routine.h"
#include "platform/sceneio/SceneLoader.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "state/SaveKeys.h"
#include "support/TestSupport.h"
#include "tutorial/Tutorial.h"

using namespace lc;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// What a customer does when it raises the first-customer prompt: it holds
// the player, flies the camera out and, once there, shows its text and hands
// the return to the board.
void RaiseFirstCustomerPrompt() {
    Tutorial& board = *Tutorial::instance;
    board.HoldForPrompt();
    board.FlyCamera(Tutorial::kFirstCustomerPrompt.spot, Tutorial::kFirstCustomerPrompt.out, [] {
        Tutorial& b = *Tutorial::instance;
        b.ShowPromptText(b.tutorialText3.get());
        b.StartBackTOPosition();
    });
}

struct Board {
    World world;
    Tutorial* board = nullptr;
    Controller_Player* player = nullptr;
    Camera_Follow* follow = nullptr;
    GameObject* camera = nullptr;

    Board() {
        world.MakeCurrent();
        world.services().Get<LogService>().SetEcho(false);
        // Past the first stage, whose own prompts would run at start.
        world.services().Get<PrefStore>().SetInt(keys::Tutorial, 1);
        LoadSceneFile(world, test::Fixture("scenes/tutorial_board.json"));
        world.RunFrames(1);
        board = Tutorial::instance;
        player = Controller_Player::instance;
        follow = Camera_Follow::instance;
        camera = world.scene().Find("Main Camera");
    }
    bool Shown(const char* path) { return world.scene().Find(path)->activeSelf(); }
    bool Held() const { return player->isMovement && follow->isTutorialOn; }
    bool Free() const { return !player->isMovement && !follow->isTutorialOn; }
};

}  // namespace

TEST(TutorialPrompt, FirstCustomerPromptHoldsFlysOutShowsItsTextAndComesBack) {
    Board b;
    ASSERT_TRUE(b.board && b.player && b.follow && b.camera);
    b.player->MovementVector = Vec3(1, 0, 0);
    b.world.RunFor(0.5);  // the camera settles behind the player
    const Vec3 before = b.camera->transform.position();

    RaiseFirstCustomerPrompt();
    EXPECT_TRUE(b.Held());
    EXPECT_EQ(b.player->MovementVector, Vec3(0.0f)) << "the player stops where it stands";
    EXPECT_EQ(b.board->temp, before);

    b.world.RunFor(0.5);
    const Vec3 halfway = b.camera->transform.position();
    EXPECT_NE(halfway, before);
    EXPECT_NE(halfway, Tutorial::kFirstCustomerPrompt.spot);
    EXPECT_FALSE(b.Shown("Interface/Text3"));

    b.world.RunFor(0.5 + kFrame);
    EXPECT_EQ(b.camera->transform.localPosition(), Tutorial::kFirstCustomerPrompt.spot);
    EXPECT_TRUE(b.Shown("Interface/Text3") && b.Shown("Interface/Pointer"));

    b.world.RunFor(3.0 - 2 * kFrame);
    EXPECT_TRUE(b.Shown("Interface/Text3")) << "the text stays up 3 s";
    EXPECT_EQ(b.camera->transform.localPosition(), Tutorial::kFirstCustomerPrompt.spot);
    b.world.RunFor(2 * kFrame);
    EXPECT_FALSE(b.Shown("Interface/Text3") || b.Shown("Interface/Pointer"));
    EXPECT_TRUE(b.Held()) << "held while the camera flies back";

    b.world.RunFor(1.0 - 2 * kFrame);
    EXPECT_TRUE(b.Held());
    b.world.RunFor(2 * kFrame);
    EXPECT_EQ(b.camera->transform.localPosition(), before);
    EXPECT_TRUE(b.Free());
}

// The return starts on the board, not on the customer: a customer served at
// once by a player already at the desk may reach the exit and be removed
// while the camera is still away.
TEST(TutorialPrompt, ThePlayerIsReleasedWhenTheCustomerThatRaisedThePromptIsGone) {
    for (const double removedAt : {0.5, 1.0 + 2 * kFrame, 2.5}) {
        Board b;
        const Vec3 before = b.camera->transform.position();
        GameObject& customer = *b.world.scene().Find("Customer");
        struct Raiser : Component {
            Routine Raise() {
                co_await NextFrame();
                RaiseFirstCustomerPrompt();
            }
        };
        StartRoutine(customer.AddComponent<Raiser>().Raise());
        b.world.RunFrames(1);
        ASSERT_TRUE(b.Held());
        b.world.RunFor(removedAt);
        b.world.scene().Destroy(customer);
        b.world.RunFor(5.5 - removedAt);
        EXPECT_TRUE(b.Free()) << "customer removed at " << removedAt << " s";
        EXPECT_EQ(b.camera->transform.localPosition(), before) << "customer removed at " << removedAt << " s";
        EXPECT_FALSE(b.Shown("Interface/Text3"));
    }
}

TEST(TutorialPrompt, APromptBegunDuringAnotherOverwritesTheSpotToComeBackTo) {
    Board b;
    // Only the prompts move the camera here, so that where each return ends
    // can be seen after the first one has released the follow.
    b.follow->SetEnabled(false);
    const Vec3 home = b.camera->transform.position();
    RaiseFirstCustomerPrompt();
    b.world.RunFor(2.0);  // the camera stands at the first customer
    const Vec3 firstSpot = b.camera->transform.position();

    Tutorial& board = *b.board;
    board.HoldForPrompt();
    EXPECT_EQ(board.temp, firstSpot);
    board.FlyCamera(Tutorial::kFirstPaymentPrompt.spot, Tutorial::kFirstPaymentPrompt.out, [] {
        Tutorial& t = *Tutorial::instance;
        t.ShowPromptText(t.tutorialText4.get());
        t.StartBackTOPosition();
    });

    // The first prompt's return takes both texts down and ends first: it
    // releases the player, and the camera comes back to where the second
    // prompt found it.
    b.world.RunFor(3.0 + kFrame);
    EXPECT_FALSE(b.Shown("Interface/Text3") || b.Shown("Interface/Text4"));
    EXPECT_TRUE(b.Free());
    EXPECT_EQ(b.camera->transform.localPosition(), firstSpot);
    EXPECT_NE(firstSpot, home);
    b.world.RunFor(2.0);
    EXPECT_TRUE(b.Free());
    EXPECT_EQ(b.camera->transform.localPosition(), firstSpot);
}

TEST(TutorialPrompt, WithoutAMainCameraThePromptKeepsItsTimingAndStillReleases) {
    Board b;
    b.world.scene().Destroy(*b.camera);
    b.world.RunFrames(1);
    ASSERT_EQ(Camera_Follow::instance, nullptr);
    RaiseFirstCustomerPrompt();
    EXPECT_TRUE(b.player->isMovement);
    b.world.RunFor(1.0 + kFrame);
    EXPECT_TRUE(b.Shown("Interface/Text3"));
    b.world.RunFor(4.0);
    EXPECT_FALSE(b.player->isMovement);
    EXPECT_FALSE(b.Shown("Interface/Text3"));
    bool named = false;
    for (const std::string& line : b.world.services().Get<LogService>().lines())
        named = named || line.find("Player: a prompt found no main camera") != std::string::npos;
    EXPECT_TRUE(named);
}
