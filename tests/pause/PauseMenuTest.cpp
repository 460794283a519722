// The pause in the real cafe: Escape, the pause button and a window out of
// sight stop the cafe's clock behind a panel that takes every tap; the
// sound choice is saved, and quitting is offered on desktops only.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "player/Controller_Player.h"
#include "platform/app/ApplicationService.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/InputService.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceWalk.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapHandler.h"
#include "platform/ui/TextLabel.h"
#include "startup/PauseMenu.h"
#include "state/SaveKeys.h"

using namespace lc;

namespace {

using Save = std::vector<std::pair<std::string_view, int>>;
// A returning player past the first stage: the player walks freely.
const Save kReturningPlayer = {{keys::Tutorial, 1}, {keys::CashierDirection, 1}, {keys::ComputerCount, 4}};

// Builds the real cafe in a World of its own and drives it as a person would, by taps at screen
// points and by keys. Each Cafe starts only from the saved values it is given, so a test plays a
// restart by building a second one with the values the first should have saved.
class Cafe {
public:
    explicit Cafe(const Save& saved = kReturningPlayer, PlatformKind platform = PlatformKind::Desktop) {
        // Comes before the load, and a second Cafe takes over as the current world even while the
        // first still lives.
        world.MakeCurrent();
        world.services().Get<LogService>().SetEcho(false);
        world.services().Get<ApplicationService>().platform = platform;
        // The platform and the saved values are in place before the scene loads, so whatever reads
        // them at its start finds them.
        for (const auto& [key, value] : saved) world.services().Get<PrefStore>().SetInt(key, value);
        LoadSceneFile(world, std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json");
        world.RunFrames(2);
    }

    World world;
    InputService& input() { return world.services().Get<InputService>(); }
    AudioOutput& output() { return world.services().Get<AudioOutput>(); }
    ApplicationService& app() { return world.services().Get<ApplicationService>(); }

    // Throws on a path that is not in the scene, so a renamed object ends the test with its path
    // in the message instead of a null dereference.
    GameObject& At(const std::string& path) {
        GameObject* o = world.scene().Find(path);
        if (!o) throw std::runtime_error("the cafe has no " + path);
        return *o;
    }
    PauseMenu& menu() { return *At("Interface/Pause").GetComponent<PauseMenu>(); }
    bool panelShown() { return At("Interface/Pause/PausePanel").activeInHierarchy(); }
    std::string soundLabel() { return At("Interface/Pause/PausePanel/Window/Sound/Label").GetComponent<TextLabel>()->text; }

    // The middle of a shown element on the screen, as a finger finds it.
    Vec2 MiddleOf(const std::string& path) {
        // Walks the interface afresh on each call, because what is shown changes as the panel
        // opens and closes. An element the walk does not list throws, so a test cannot tap what is
        // not there.
        const GameObject& o = At(path);
        InterfaceWalk walk;
        walk.Collect(world.scene(), world.services().Get<Screen>());
        for (const InterfaceItem& item : walk.items())
            if (item.object == &o) {
                // The middle is taken in the element's own space and then moved to the screen. A
                // rect with min (-50, -20) and size (100, 40) has its middle at (0, 0), which the
                // matrix carries to the element's position; the w of 1 lets its translation count.
                const Vec4 m = item.world * Vec4(item.rect.min + item.rect.size * 0.5f, 0.0f, 1.0f);
                return Vec2(m.x, m.y);
            }
        throw std::runtime_error(path + " is not on the screen");
    }
    // A finger down for a frame and up the next, as a person taps.
    void Tap(const Vec2& at) {
        // A frame runs after each half, so the press and the release are seen in separate frames;
        // sent together, the press could go unseen.
        input().PointerDown(at);
        world.RunFrames(1);
        input().PointerUp();
        world.RunFrames(1);
    }
    void TapOn(const std::string& path) { Tap(MiddleOf(path)); }
    void PressKey(std::string_view key) {
        input().KeyDown(key);
        world.RunFrames(1);
        input().KeyUp(key);
        world.RunFrames(1);
    }
    // Read through the static instance and not through this object's world, so it belongs with the
    // Cafe built last.
    Vec3 playerAt() { return Controller_Player::instance->transform().position(); }
};

}  // namespace

TEST(Pause, EscapeStopsTheCafesClockAndTheSecondEscapeResumes) {
    Cafe cafe;
    // The key is never released, so the player should walk on by itself after the resume, which
    // the last check relies on.
    cafe.input().KeyDown("Up");  // the player is walking when Escape comes
    cafe.world.RunFor(0.5);
    cafe.PressKey("Escape");
    ASSERT_TRUE(cafe.menu().isPaused());
    EXPECT_TRUE(cafe.panelShown());
    const double time = cafe.world.clock().time;
    const auto steps = cafe.world.clock().fixedStepCount;
    const Vec3 player = cafe.playerAt();
    cafe.world.RunFor(3);
    // Compared exactly: a paused clock must not creep by even one frame.
    EXPECT_EQ(cafe.world.clock().time, time);
    EXPECT_EQ(cafe.world.clock().fixedStepCount, steps);
    EXPECT_EQ(cafe.playerAt(), player);
    cafe.PressKey("Escape");
    EXPECT_FALSE(cafe.menu().isPaused());
    EXPECT_FALSE(cafe.panelShown());
    cafe.world.RunFor(0.5);
    EXPECT_GT(cafe.world.clock().time, time + 0.4);
    EXPECT_NE(cafe.playerAt(), player);
}

// The first prompt comes two seconds into a new game: a pause before it
// holds it back for as long as the pause lasts.
TEST(Pause, TimedStepsWaitWhilePaused) {
    // An empty save makes this a new game, the only kind here that waits for the first prompt.
    Cafe cafe(Save{});
    GameObject& firstPrompt = cafe.At("Interface/PromptTexts/Text1");
    cafe.TapOn("Interface/Pause/PauseButton");
    ASSERT_TRUE(cafe.menu().isPaused());
    // Six seconds is three times the prompt's wait, so a wait that ran on would show it.
    cafe.world.RunFor(6);
    EXPECT_FALSE(firstPrompt.activeSelf());
    cafe.TapOn("Interface/Pause/PausePanel/Window/Resume");
    EXPECT_FALSE(cafe.menu().isPaused());
    cafe.world.RunFor(2.5);
    EXPECT_TRUE(firstPrompt.activeSelf());
}

TEST(Pause, TheOpenPanelTakesEveryTapAndThePauseButtonOnlyOpensIt) {
    Cafe cafe;
    const Vec2 pauseButton = cafe.MiddleOf("Interface/Pause/PauseButton");
    TapHandler& taps = cafe.world.System<TapHandler>();
    // Shows that the point does hit the button while the panel is down, so the null further on can
    // only come from the panel covering it.
    EXPECT_EQ(taps.ButtonAt(pauseButton), cafe.At("Interface/Pause/PauseButton").GetComponent<Button>());
    cafe.Tap(pauseButton);
    ASSERT_TRUE(cafe.menu().isPaused());
    // The pause button under the panel: a tap there closes nothing.
    EXPECT_EQ(taps.ButtonAt(pauseButton), nullptr);
    cafe.Tap(pauseButton);
    EXPECT_TRUE(cafe.menu().isPaused());
    // Nine points spread over the screen: each finds either no button or one directly inside the
    // panel's window.
    for (float x : {20.0f, 270.0f, 520.0f})
        for (float y : {20.0f, 480.0f, 940.0f}) {
            const Button* b = taps.ButtonAt(Vec2(x, y));
            EXPECT_TRUE(b == nullptr || b->gameObject().parent()->name == "Window") << x << ", " << y;
        }
}

TEST(Pause, TheSoundChoiceIsSavedUnderItsOwnKeyAndKeptAtTheNextStart) {
    Cafe cafe;
    EXPECT_FALSE(cafe.output().muted());
    cafe.TapOn("Interface/Pause/PauseButton");
    EXPECT_EQ(cafe.soundLabel(), "Sound: On");
    cafe.TapOn("Interface/Pause/PausePanel/Window/Sound");
    EXPECT_TRUE(cafe.output().muted());
    EXPECT_EQ(cafe.soundLabel(), "Sound: Off");
    // The key stores the sound being off, so 1 means muted, and a save without the key starts with
    // sound.
    EXPECT_EQ(cafe.world.services().Get<PrefStore>().GetInt(keys::SoundOff), 1);
    EXPECT_TRUE(cafe.menu().isPaused()) << "the panel stays up for the next choice";

    Save saved = kReturningPlayer;
    saved.emplace_back(keys::SoundOff, 1);
    Cafe next(saved);
    EXPECT_TRUE(next.output().muted());
    next.TapOn("Interface/Pause/PauseButton");
    EXPECT_EQ(next.soundLabel(), "Sound: Off");
    next.TapOn("Interface/Pause/PausePanel/Window/Sound");
    EXPECT_FALSE(next.output().muted());
    // Turning the sound on again overwrites the 1 with 0, or the next start would be silent.
    EXPECT_EQ(next.world.services().Get<PrefStore>().GetInt(keys::SoundOff), 0);
}

TEST(Pause, QuitIsOfferedOnDesktopsOnly) {
    struct Case {
        const char* platform;
        PlatformKind kind;
        bool offered;
    };
    const Case cases[] = {{"desktop", PlatformKind::Desktop, true},
                          {"android", PlatformKind::Android, false},
                          {"ios", PlatformKind::IPhonePlayer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        Cafe cafe(kReturningPlayer, c.kind);
        cafe.TapOn("Interface/Pause/PauseButton");
        EXPECT_EQ(cafe.At("Interface/Pause/PausePanel/Window/Quit").activeInHierarchy(), c.offered);
        // Called directly because a button that is not shown cannot be tapped: this checks that
        // Quit itself does nothing off the desktop, not just that its button is hidden.
        cafe.menu().Quit();
        EXPECT_EQ(cafe.app().quitRequested, c.offered);
    }
}

TEST(Pause, TheQuitButtonAsksTheRunToEnd) {
    Cafe cafe;
    cafe.TapOn("Interface/Pause/PauseButton");
    // Opening the panel alone must not ask for the end, so the request below comes from the
    // button.
    EXPECT_FALSE(cafe.app().quitRequested);
    cafe.TapOn("Interface/Pause/PausePanel/Window/Quit");
    EXPECT_TRUE(cafe.app().quitRequested);
}

// A window out of sight is paused and silent; back in sight it is heard
// again, and the panel waits for the player to resume.
TEST(Pause, AHiddenWindowPausesAndGoesQuiet) {
    Cafe cafe;
    cafe.app().hidden = true;
    // The flag is only a state, so a frame has to run before the menu acts on it.
    cafe.world.RunFrames(1);
    EXPECT_TRUE(cafe.menu().isPaused());
    EXPECT_TRUE(cafe.output().muted());
    const double time = cafe.world.clock().time;
    cafe.world.RunFor(2);
    EXPECT_EQ(cafe.world.clock().time, time);
    cafe.app().hidden = false;
    cafe.world.RunFrames(1);
    // The two effects part here: the mute ends with the hiding, the pause does not.
    EXPECT_FALSE(cafe.output().muted());
    EXPECT_TRUE(cafe.menu().isPaused());
    EXPECT_TRUE(cafe.panelShown());
}

TEST(Pause, AHiddenWindowWithTheSoundOffStaysQuietWhenItComesBack) {
    Save saved = kReturningPlayer;
    saved.emplace_back(keys::SoundOff, 1);
    Cafe cafe(saved);
    cafe.app().hidden = true;
    cafe.world.RunFrames(1);
    cafe.app().hidden = false;
    cafe.world.RunFrames(1);
    // The output has two reasons to be muted, and the end of one must not undo the other: coming
    // back restores the player's choice rather than simply unmuting.
    EXPECT_TRUE(cafe.output().muted());
}
