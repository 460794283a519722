// The game in a browser page. The page (page.js) mounts the save folder from
// IndexedDB, then calls main with the command line it was given; a window
// run goes on from the browser's frame callback, since a page may not loop.
// Every frame tells the page that it ended, and the page copies the save to
// IndexedDB when the frame changed it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/input/InputService.h"
#include "platform/loop/Clock.h"
#include "platform/physics/BulletBlocks.h"
#include "platform/render/Display.h"

extern "C" void lancafe_link_sdl_audio_helpers();

namespace {

// The page keeps its save here, a folder it mirrors into IndexedDB.
constexpr const char* kPageSave = "/save/prefs.db";

struct PageRun {
    std::unique_ptr<lc::Display> display;
    std::unique_ptr<lc::GameSession> session;
    double lastMs = 0;
};

PageRun* gRun = nullptr;

// The page learns the game time with each frame (its tests wait on it).
void TellPageFrameEnded(lc::World& world) {
    EM_ASM({ if (Module.lancafeFrameEnded) Module.lancafeFrameEnded($0); }, world.clock().time);
}

void TellPageRunEnded(int code) {
    EM_ASM({ if (Module.lancafeRunEnded) Module.lancafeRunEnded($0); }, code);
}

// As the desktop: a broken rule of --check is told first and exits 3;
// progress the store would not take makes the run a failure.
int EndRun(lc::GameSession& session, int code) {
    if (const auto& failure = session.checkFailure()) {
        std::cerr << "lancafe: " << failure->Message() << "\n";
        code = 3;
    }
    const bool saved = session.Finish();
    return !saved && code == 0 ? 1 : code;
}

// One browser frame: the input that came, one game frame on real time
// (capped, so that a tab coming back from the background does not leap),
// the picture.
void StepFrame(void*) {
    PageRun& run = *gRun;
    lc::GameSession& session = *run.session;
    lc::World& world = session.world();
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - run.lastMs) / 1000.0);
    dt = dt <= 0.0f ? lc::Clock::kHeadlessFrame : std::min(dt, 0.1f);
    run.lastMs = now;
    const bool open = run.display->PumpEvents(world.services().Get<lc::InputService>());
    session.Frame(session.FrameSeconds(dt));
    run.display->Render(world);
    TellPageFrameEnded(world);
    if (!open || session.finished()) {
        emscripten_cancel_main_loop();
        const int code = EndRun(session, 0);
        TellPageFrameEnded(world);
        TellPageRunEnded(code);
    }
}

int RunHeadless(lc::GameSession& session) {
    while (!session.finished()) {
        session.Frame(session.FrameSeconds(lc::Clock::kHeadlessFrame));
        TellPageFrameEnded(session.world());
    }
    return EndRun(session, 0);
}

// The page's own save unless the command line names one.
std::vector<std::string> WithPageSave(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (std::find(args.begin(), args.end(), "--save") == args.end()) {
        args.push_back("--save");
        args.push_back(kPageSave);
    }
    return args;
}

int Start(lc::Options options) {
    std::unique_ptr<lc::Display> display;
    if (!options.headless) {
        // The window is the page's whole view, in CSS pixels; SDL draws it
        // at the device's pixel density, which the page caps.
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
        lc::DisplayOptions d;
        d.mode = lc::DisplayMode::Window;
        d.width = cssWidth >= 64 ? static_cast<int>(cssWidth) : options.width;
        d.height = cssHeight >= 64 ? static_cast<int>(cssHeight) : options.height;
        display = lc::Display::Open(d);
    }
    auto session = std::make_unique<lc::GameSession>(options);
    if (!display) {
        const int code = RunHeadless(*session);
        TellPageRunEnded(code);
        return code;
    }
    gRun = new PageRun{std::move(display), std::move(session), emscripten_get_now()};
    emscripten_set_main_loop_arg(StepFrame, nullptr, 0, false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    lc::BulletBlocks::Install();
    lancafe_link_sdl_audio_helpers();
    std::vector<std::string> args = WithPageSave(argc, argv);
    std::vector<char*> argp;
    for (std::string& a : args) argp.push_back(a.data());
    auto parsed = lc::ParseCommandLine(static_cast<int>(argp.size()), argp.data());
    if (auto* code = std::get_if<int>(&parsed)) {
        TellPageRunEnded(*code);
        return *code;
    }
    try {
        return Start(std::get<lc::Options>(parsed));
    } catch (const lc::DisplayError& e) {
        std::cerr << "lancafe: " << e.what() << "\n";
    } catch (const lc::StartupError& e) {
        std::cerr << "lancafe: " << e.what() << "\n";
    }
    TellPageRunEnded(1);
    return 1;
}
