// A real window on a private X server (Xvfb, started here on a display
// number it picks itself), pressed with real input events from xdotool
// (XTest), as a player's mouse would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <SDL.h>

#include "support/TestSupport.h"
#include "RenderTestSupport.h"
#include "support/XServer.h"
#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/render/Display.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace lc;
using lc::test::FindProgram;
using lc::test::PrivateXServer;
using lc::test::Xdotool;

// The operation the window's button is bound to.
class Till : public Component {
public:
    // The button call in SetUp reaches Add through this entry: it looks the operation up by the
    // string "Add" on the type registered as "Till".
    static void Describe(Fields<Till>& f) { f.operation("Add", &Till::Add); }
    void Add(int amount) {
        total += amount;
        // Counted apart from total, so a test can tell a second call from one call with another
        // amount.
        ++calls;
    }
    int total = 0;
    int calls = 0;
};
LC_REGISTER_COMPONENT(Till)

namespace {

// Gives each test its own X server, window and world. SetUp leaves one button on screen, covering
// x 170 to 370 and y 190 to 290 from the bottom left, and the tests choose their points by that
// rectangle. Frames must run after each piece of input, because the world sees X events through
// PumpEvents.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = FindProgram("Xvfb");
        xdotool = FindProgram("xdotool");
        // GTEST_SKIP returns from SetUp and the test body does not run, so a machine without the
        // tools reports a skip instead of a failure.
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
        std::string error;
        ASSERT_TRUE(server.Start(xvfb, error)) << error;
        ::setenv("DISPLAY", server.display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        // DISPLAY has to name the private server before this call, or the window would go to
        // whatever display the environment named before.
        ASSERT_EQ(test::ErrorOf([&] { display = Display::Open({DisplayMode::Window, 540, 960}); }), "");
        counter = &world.scene().CreateObject("GameManager").AddComponent<Till>();
        GameObject& canvas = world.scene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        // 400 x 200 reference pixels at a quarter of the height: 200 x 100
        // screen pixels around (270, 240), bottom-left origin.
        GameObject& b = world.scene().CreateObject("BuyCashier", &canvas);
        // The anchor puts the centre at half of 540 and a quarter of 960, which is (270, 240).
        auto& rt = b.AddComponent<RectTransform>();
        rt.SetAnchor(Vec2(0.5f, 0.25f));
        rt.size = Vec2(400, 200);
        rt.Place();
        b.AddComponent<Image>().color = {0.1f, 0.8f, 0.2f, 1};
        button = &b.AddComponent<Button>();
        // Binds the click by hand: the object holding the Till, the registered type, the operation
        // found on it, and the amount to pass. One click therefore adds 500 to total.
        ButtonCall call;
        call.target.Reset(&counter->gameObject());
        call.type = Registry::Global().Find("Till");
        call.operation = call.type->FindOperation("Add");
        call.argument = 500;
        button->onClick.push_back(call);
        // The window has pumped, stepped and drawn five times before xdotool looks for it or a
        // test sends input.
        Frames(5);
        // With --sync the search waits until a window of that name exists. The id it prints
        // addresses the window in later commands.
        window = Xdotool(xdotool, server.display(), "search --sync --name 'LAN Cafe'");
        ASSERT_FALSE(window.empty()) << "the window is not on the X server";
    }

    InputService& input() { return world.services().Get<InputService>(); }
    // One round takes in events, steps the world by a fixed sixtieth of a second and draws. World
    // time follows n and not the real time spent here. A failed ASSERT_TRUE leaves this helper but
    // not the test that called it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(display->PumpEvents(input()));
            world.Step(1.0f / 60.0f);
            display->Render(world);
            ::usleep(10000);
        }
    }
    // Window coordinates start at the top left.
    void MoveTo(Vec2 screenPixels) {
        const int x = static_cast<int>(screenPixels.x);
        // Turns the bottom-left y of the tests into the top-left y of X: 250 becomes 960 - 250 =
        // 710.
        const int y = 960 - static_cast<int>(screenPixels.y);
        Xdotool(xdotool, server.display(),
                "mousemove --sync --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    }

    // Members are destroyed in reverse order: the world goes first, then the display, and the
    // server last, so the window closes while its X server still exists.
    PrivateXServer server;
    std::string xdotool, window;
    std::unique_ptr<Display> display;
    World world;
    // Both point into components of the world and own nothing.
    Till* counter = nullptr;
    Button* button = nullptr;
};

TEST_F(RealWindow, APortraitWindowTitledLanCafe) {
    EXPECT_EQ(display->drawableSize(), Vec2(540, 960));
    // Title and size are asked of the X server as well, so the test sees what reached the screen
    // and not just what the display object reports.
    EXPECT_EQ(Xdotool(xdotool, server.display(), "getwindowname " + window), "LAN Cafe");
    const std::string geometry = Xdotool(xdotool, server.display(), "getwindowgeometry " + window);
    EXPECT_NE(geometry.find("540x960"), std::string::npos) << geometry;
}

TEST_F(RealWindow, ClickingTheButtonRunsItsOperation) {
    // Ten pixels off the centre on both axes, still well inside the button. A swapped or unflipped
    // axis would give another position below.
    MoveTo(Vec2(280, 250));
    Frames(3);
    Xdotool(xdotool, server.display(), "mousedown 1");
    Frames(3);
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_NEAR(input().pointerPosition().x, 280.5f, 1.0f);
    EXPECT_NEAR(input().pointerPosition().y, 250.0f, 1.0f);
    EXPECT_EQ(counter->calls, 0);  // a tap ends when the button is let go
    Xdotool(xdotool, server.display(), "mouseup 1");
    Frames(3);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->total, 500);

    // Pressed on the button, let go beside it: no tap.
    Xdotool(xdotool, server.display(), "mousedown 1");
    Frames(2);
    // Far outside the button, near the top left corner of the window.
    MoveTo(Vec2(20, 900));
    Frames(2);
    Xdotool(xdotool, server.display(), "mouseup 1");
    Frames(3);
    // Still the one call from the first click.
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(RealWindow, ARefusingButtonIgnoresTheClick) {
    button->interactable = false;
    MoveTo(Vec2(270, 240));
    Frames(2);
    // Press and release are sent by one command, with no frame run between them.
    Xdotool(xdotool, server.display(), "click 1");
    Frames(4);
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(RealWindow, KeysArriveByTheirNames) {
    MoveTo(Vec2(270, 600));  // without a window manager, keys go where the pointer is
    Frames(2);
    // xdotool takes the X key name "d", while the input service is asked for "D".
    Xdotool(xdotool, server.display(), "keydown Left keydown d");
    Frames(3);
    EXPECT_TRUE(input().GetKey("Left"));
    EXPECT_TRUE(input().GetKey("D"));
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0.0f);  // both ways at once
    Xdotool(xdotool, server.display(), "keyup Left");
    Frames(3);
    EXPECT_FALSE(input().GetKey("Left"));
    // With Left released, D alone pushes the axis to the right.
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
    Xdotool(xdotool, server.display(), "keyup d");
    Frames(2);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(RealWindow, ScreenshotOfTheWindowShowsTheButton) {
    const std::string path = test::TempPng("window");
    ASSERT_EQ(test::ErrorOf([&] { display->SaveScreenshot(path); }), "");
    test::Picture pic;
    ASSERT_TRUE(test::ReadPng(path, pic));
    // Removed as soon as it is decoded, so a failed check below leaves no file behind.
    std::remove(path.c_str());
    ASSERT_EQ(pic.width, 540);
    EXPECT_TRUE(pic.IsDominant(270, 240, 1));
    // This point also catches a picture stored upside down: the button would then cover y 670 to
    // 770, and 700 would show its colour.
    EXPECT_FALSE(pic.IsDominant(270, 700, 1));
}

TEST_F(RealWindow, AQuitRequestEndsThePumping) {
    // What the window manager's close button sends; without a window
    // manager on this server it is posted directly.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, so a filtered event cannot pass for a
    // quit that was ignored.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(display->PumpEvents(input()));
    // No second quit event was posted, so the display itself has to remember the first.
    EXPECT_FALSE(display->PumpEvents(input()));  // and stays ended
}

}  // namespace

namespace {

// Needs no X server. Both variables are cleared because RealWindow sets DISPLAY for the whole
// process, and a value left over would point at a server that has gone.
TEST(NoWindowSystem, OpeningAWindowFailsWithOneLineNamingTheWayOut) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const std::string error = test::ErrorOf([] { Display::Open({DisplayMode::Window, 540, 960}); });
    EXPECT_NE(error.find("no display could be opened"), std::string::npos) << error;
    EXPECT_NE(error.find("--offscreen"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
