#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/StopSignals.h"
#include "platform/app/ApplicationService.h"
#include "platform/input/InputService.h"
#include "platform/physics/BulletBlocks.h"
#include "platform/log/LogStreams.h"
#include "platform/loop/Clock.h"
#include "platform/render/Display.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// A stop asked for at any time, even while the scene still loads or the
// terminal closes (SIGHUP), ends the run as its end would: the dump is
// written and the save closed. A file-size limit (ulimit -f) is a full disk
// to the game: the write fails, the progress is kept and retried, and the
// run says so at exit, instead of dying at once.
//
// This runs before every other static constructor of the program (the
// component registry, the allocators). Before it, while the shared libraries
// were mapped, the launcher (src/launch) held these signals back; they are
// let through only now that their handler is in place, so a stop that came
// meanwhile is taken here at once.
__attribute__((constructor(101))) void CatchStopSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
    std::signal(SIGXFSZ, SIG_IGN);
    const sigset_t stops = lc::StopSignals();
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

namespace exit_code = lc::exit_code;

// A broken rule of --check is told before the dump is written, and the run
// exits 3; progress the disk would not take makes it a failure too.
int EndRun(lc::GameSession& session, int code) {
    if (const auto& failure = session.checkFailure()) {
        std::cerr << "lancafe: " << failure->Message() << "\n";
        code = exit_code::kBrokenRule;
    }
    const bool saved = session.Finish();
    return !saved && code == exit_code::kDone ? exit_code::kProgressNotSaved : code;
}

int RunHeadless(lc::GameSession& session) {
    while (!session.finished() && !gStop) session.Frame(session.FrameSeconds(lc::Clock::kHeadlessFrame));
    return EndRun(session, exit_code::kDone);
}

// A minimised or hidden window pauses the game, as a phone app sent to the
// background does.
bool WindowHidden() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

bool SaveScreenshot(lc::Display& display, const std::string& path) {
    if (path.empty()) return true;
    try {
        display.SaveScreenshot(path);
        return true;
    } catch (const lc::ScreenshotError& e) {
        std::cerr << "lancafe: " << e.what() << "\n";
        return false;
    }
}

// A window runs on real time, paced to the game's target frame rate;
// offscreen frames are exactly 1/60 s, as headless ones, so that
// screenshots are repeatable.
int RunWithDisplay(lc::GameSession& session, lc::Display& display, bool offscreen) {
    using Clock = std::chrono::steady_clock;
    lc::World& world = session.world();
    lc::InputService& input = world.services().Get<lc::InputService>();
    auto last = Clock::now();
    while (!gStop) {
        const auto frameStart = Clock::now();
        if (!display.PumpEvents(input)) break;
        if (!offscreen) world.services().Get<lc::ApplicationService>().hidden = WindowHidden();
        float dt = lc::Clock::kHeadlessFrame;
        if (!offscreen) {
            dt = std::chrono::duration<float>(frameStart - last).count();
            dt = dt <= 0.0f ? lc::Clock::kHeadlessFrame : std::min(dt, 0.1f);
        }
        last = frameStart;
        session.Frame(session.FrameSeconds(dt));
        display.Render(world);
        if (session.finished()) break;
        const int fps = world.services().Get<lc::ApplicationService>().targetFrameRate;
        if (!offscreen && fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
    const bool shot = SaveScreenshot(display, session.options().screenshot);
    return EndRun(session, shot ? exit_code::kDone : exit_code::kBadInput);
}

}  // namespace

int main(int argc, char** argv) {
    // Before Bullet allocates anything: its blocks are then all recycled.
    lc::BulletBlocks::Install();
    auto parsed = lc::ParseCommandLine(argc, argv);
    if (auto* code = std::get_if<int>(&parsed)) return *code;
    const lc::Options& options = std::get<lc::Options>(parsed);
    lc::LogStreams::Route(options.quiet);
    try {
        std::unique_ptr<lc::Display> display;
        if (!options.headless) {
            lc::DisplayOptions d;
            d.mode = options.offscreen ? lc::DisplayMode::Offscreen : lc::DisplayMode::Window;
            d.width = options.width;
            d.height = options.height;
            display = lc::Display::Open(d);
        }
        lc::GameSession session(options);
        if (!display) return RunHeadless(session);
        return RunWithDisplay(session, *display, options.offscreen);
    } catch (const lc::DisplayError& e) {
        // The command line asked for a window or a renderer this machine
        // cannot give.
        std::cerr << "lancafe: " << e.what() << "\n";
        return exit_code::kBadInput;
    } catch (const lc::StartupError& e) {
        std::cerr << "lancafe: " << e.what() << "\n";
        return exit_code::kBadInput;
    }
}
