// The first customer to sit down on a fresh install raises the tutorial's
// first-customer prompt: the player stands still and the camera flies out
// and back, 5 s in all. Later customers only show their start prompt.
#include <gtest/gtest.h>

#include "CustomerCafe.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

namespace {
// One step at 60 frames a second. Times are read only between frames, so the checks below allow
// two steps, about 0.033 s.
constexpr double kFrame = 1.0 / 60.0;
}

TEST(FirstCustomerPrompt, HoldsThePlayerFromItsStartUntilTheCameraIsBack) {
    CustomerCafe cafe(Served({{keys::FirstCustomerTutorial, 0}}));
    Controller_Player& player = *Controller_Player::instance;
    Tutorial& board = *Tutorial::instance;
    GameObject& camera = *cafe.world.scene().Find("Main Camera");
    Ref<CustomerNavmesh> c(cafe.LetIn());
    // isMovement is true while the player is held still, so its rise marks the prompt's start and
    // its fall the end.
    ASSERT_TRUE(cafe.RunUntil([&] { return player.isMovement; }, 20)) << "no prompt";
    const double began = cafe.now();
    EXPECT_EQ(cafe.Pref(keys::FirstCustomerTutorial), 1);
    EXPECT_TRUE(c->gameObject().GetChild(5)->activeSelf()) << "its start prompt came first";
    EXPECT_TRUE(Camera_Follow::instance->isTutorialOn);
    // Copied at the start, this is the camera's place before the flight; the last check compares
    // the camera with it.
    const Vec3 from = board.temp;

    ASSERT_TRUE(cafe.RunUntil([&] { return board.tutorialText3->activeSelf(); }, 2));
    EXPECT_NEAR(cafe.now() - began, 1.0, 2 * kFrame);
    EXPECT_LT(glm::distance(camera.transform.localPosition(), Vec3(-19.64f, 9.3f, -6.7f)), 1e-3f);
    EXPECT_TRUE(board.tutorialArrow->activeSelf());

    // About 1 s of the 5 has passed, so some 4 s remain and the limit of 6 leaves room.
    ASSERT_TRUE(cafe.RunUntil([&] { return !player.isMovement; }, 6));
    EXPECT_NEAR(cafe.now() - began, 5.0, 2 * kFrame);
    EXPECT_FALSE(board.tutorialText3->activeSelf());
    EXPECT_FALSE(board.tutorialArrow->activeSelf());
    EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);
    EXPECT_LT(glm::distance(camera.transform.position(), from), 1e-3f);
}

TEST(FirstCustomerPrompt, LaterCustomersOnlyShowTheirStartPrompt) {
    // ComputerCount 1 gives two seats. The first customer stays in its seat when its Ref goes out
    // of scope, so the second needs one of its own.
    CustomerCafe cafe(Served({{keys::ComputerCount, 1}}));
    for (int i = 0; i < 2; ++i) {
        Ref<CustomerNavmesh> c(cafe.LetIn());
        ASSERT_TRUE(cafe.RunUntil([&] { return c->customerCashierTable; }, 20));
        // Leaves time after sitting down for the start prompt to appear, and for a wrongly raised
        // tutorial prompt to show itself.
        cafe.world.RunFor(1);
        EXPECT_TRUE(c->gameObject().GetChild(5)->activeSelf());
        EXPECT_FALSE(Controller_Player::instance->isMovement);
        EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);
    }
}
