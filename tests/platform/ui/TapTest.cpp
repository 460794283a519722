// Taps on interface buttons with scripted pointer input, no window.
#include <gtest/gtest.h>

#include <functional>

#include "InterfaceFixture.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/input/InputService.h"
#include "platform/ui/TapHandler.h"
#include "platform/ui/TextLabel.h"

using namespace lc;
using test::TapCounter;

namespace {

class Taps : public ::testing::Test {
protected:
    Taps() {
        counter = &world.scene().CreateObject("GameManager").AddComponent<TapCounter>();
        canvas = &test::MakeCanvas(world);
        // 540 x 960 screen, half the reference: 400 x 200 reference pixels
        // make 200 x 100 screen pixels.
        buy = &test::MakeButton(world, *canvas, "Buy", Vec2(0.5f, 0.25f), Vec2(400, 200), *counter, 500);
        sell = &test::MakeButton(world, *canvas, "Sell", Vec2(0.5f, 0.75f), Vec2(400, 200), *counter, 7);
        world.RunFrames(1);
    }
    InputService& input() { return world.services().Get<InputService>(); }
    // Presses at `down`, moves to `up` and lets go, a frame between each.
    void Tap(Vec2 down, Vec2 up) {
        input().PointerDown(down);
        world.RunFrames(1);
        input().PointerMove(up);
        world.RunFrames(1);
        input().PointerUp();
        world.RunFrames(1);
    }
    static constexpr Vec2 kBuy{270, 240};   // centre of "Buy" in screen pixels
    static constexpr Vec2 kSell{270, 720};  // centre of "Sell"

    World world;
    TapCounter* counter = nullptr;
    GameObject* canvas = nullptr;
    Button* buy = nullptr;
    Button* sell = nullptr;
};

TEST_F(Taps, DownAndUpOnAButtonCallsItsOperationWithItsArgument) {
    Tap(kBuy, kBuy + Vec2(90, 40));  // still inside: 100 x 50 half size
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->total, 500);
    Tap(kSell, kSell);
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(counter->total, 507);
}

TEST_F(Taps, ARefusingButtonIsNotCalled) {
    buy->interactable = false;
    Tap(kBuy, kBuy);
    EXPECT_EQ(counter->calls, 0);
    // Accepting again: the next tap goes through.
    buy->interactable = true;
    Tap(kBuy, kBuy);
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Taps, PressesThatDoNotEndOnTheSameButtonCallNothing) {
    struct Case {
        const char* name;
        Vec2 down, up;
    };
    const Case cases[] = {
        {"down on one button, up on another", kBuy, kSell},
        {"down on a button, up outside it", kBuy, kBuy + Vec2(110, 0)},
        {"down outside, up on a button", Vec2(20, 20), kBuy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(c.down, c.up);
        EXPECT_EQ(counter->calls, 0);
    }
}

TEST_F(Taps, ButtonRefusedWhilePressedIsNotCalled) {
    input().PointerDown(kBuy);
    world.RunFrames(1);
    buy->interactable = false;  // a purchase elsewhere locked the card
    input().PointerUp();
    world.RunFrames(1);
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(Taps, HiddenButtonsAndCoveredButtonsTakeNoTaps) {
    buy->gameObject().SetActive(false);
    Tap(kBuy, kBuy);
    EXPECT_EQ(counter->calls, 0);
    buy->gameObject().SetActive(true);

    // A panel drawn above the button (a later sibling) takes the tap.
    GameObject& panel = test::MakeElement(world, *canvas, "Panel", Vec2(0.5f, 0.5f), Vec2(1080, 1920));
    panel.AddComponent<Image>();
    Tap(kBuy, kBuy);
    EXPECT_EQ(counter->calls, 0);
    // A panel that lets taps through does not.
    panel.GetComponent<Image>()->raycastTarget = false;
    Tap(kBuy, kBuy);
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Taps, ALabelOnTheButtonPassesTheTapToIt) {
    GameObject& label = test::MakeElement(world, buy->gameObject(), "Price", Vec2(0.5f, 0.5f), Vec2(300, 100));
    label.AddComponent<TextLabel>().text = "500";
    Tap(kBuy, kBuy);
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Taps, AQuickClickWithinOneFrameCounts) {
    input().PointerDown(kBuy);
    input().PointerUp();
    world.RunFrames(1);
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Taps, ButtonAtFollowsTheLaidOutRectangles) {
    TapHandler& taps = world.System<TapHandler>();
    EXPECT_EQ(taps.ButtonAt(kBuy), buy);
    EXPECT_EQ(taps.ButtonAt(kBuy + Vec2(99, 49)), buy);
    EXPECT_EQ(taps.ButtonAt(kBuy + Vec2(101, 0)), nullptr);
    EXPECT_EQ(taps.ButtonAt(kSell), sell);
    // A button moved by the game is tapped where it now is.
    buy->transform().SetPosition(Vec3(100, 100, 0));
    EXPECT_EQ(taps.ButtonAt(Vec2(100, 100)), buy);
    EXPECT_EQ(taps.ButtonAt(kBuy), nullptr);
}

// The handler keeps the canvases it found from one tap to the next: each
// change to the tree or to a canvas's state is seen by the very next tap.
TEST_F(Taps, TapsFollowCanvasesShownHiddenAddedAndMoved) {
    TapHandler& taps = world.System<TapHandler>();
    Canvas& own = *canvas->GetComponent<Canvas>();
    GameObject& holder = world.scene().CreateObject("Holder");
    GameObject* cover = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        Button* atBuy;
    };
    const Step steps[] = {
        {"as made", [] {}, buy},
        {"canvas hidden", [&] { canvas->SetActive(false); }, nullptr},
        {"shown again", [&] { canvas->SetActive(true); }, buy},
        {"canvas switched off", [&] { own.SetEnabled(false); }, nullptr},
        {"switched on", [&] { own.SetEnabled(true); }, buy},
        {"moved under an object", [&] { canvas->SetParent(&holder, false); }, buy},
        {"that object hidden", [&] { holder.SetActive(false); }, nullptr},
        {"that object shown", [&] { holder.SetActive(true); }, buy},
        {"a canvas drawn above with a panel over the screen",
         [&] {
             cover = &test::MakeCanvas(world);
             cover->GetComponent<Canvas>()->sortingOrder = 1;
             test::MakeElement(world, *cover, "Panel", Vec2(0.5f, 0.5f), Vec2(1080, 1920)).AddComponent<Image>();
         },
         nullptr},
        {"drawn below instead", [&] { cover->GetComponent<Canvas>()->sortingOrder = -1; }, buy},
        {"above again, then gone",
         [&] {
             cover->GetComponent<Canvas>()->sortingOrder = 1;
             world.scene().Destroy(*cover);
             world.RunFrames(1);
         },
         buy},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(taps.ButtonAt(kBuy), step.atBuy);
    }
}

}  // namespace

// Only a tap that lands is heard: a refused button, a finger that slides off
// and a button set to silence make no sound.
TEST_F(Taps, ATapThatLandsSoundsTheButtonsTapSound) {
    auto& out = static_cast<NullAudioOutput&>(world.services().Get<AudioOutput>());
    EXPECT_EQ(buy->tapSound.name, "tap");
    struct Case {
        const char* what;
        bool interactable;
        const char* sound;
        Vec2 up;
        int heard;
    };
    const Case cases[] = {
        {"a tap", true, "tap", kBuy, 1},
        {"a refused tap", false, "tap", kBuy, 0},
        {"slid off the button", true, "tap", kSell, 0},
        {"a silent button", true, "", kBuy, 0},
        {"another sound", true, "coin", kBuy, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buy->interactable = c.interactable;
        buy->tapSound.name = c.sound;
        const int before = out.totalPlayCount();
        Tap(kBuy, c.up);
        EXPECT_EQ(out.totalPlayCount() - before, c.heard);
    }
}
