/*
 * Opens one SDL window with an OpenGL context and runs its frames. Create starts video, window,
 * context, input and renderer in that order, since each needs the ones before it, and claims the
 * process-wide slot last. A throw on the way destroys the half-built display, whose Close undoes
 * just the steps that were taken. After that, Render sizes the screen, draws and swaps, and
 * SaveScreenshot writes the last frame the renderer can read back.
 */
#include "platform/render/SdlDisplay.h"

#include <SDL.h>

#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/ui/Screen.h"

namespace lc {

namespace {

bool gDisplayOpen = false;

// SDL's error text may span lines, while a DisplayError should read as one.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

std::string NoDisplay(const std::string& why) {
    return "no display could be opened (" + OneLine(why) +
           "); run with --offscreen to draw without a display, or --headless to run without drawing";
}

}  // namespace

std::unique_ptr<Display> SdlDisplay::Create(const DisplayOptions& options) {
    if (gDisplayOpen) throw DisplayError("a display is already open; there is one per process");
    const bool offscreen = options.mode == DisplayMode::Offscreen;
    // The driver is chosen when video starts, so the hint comes first. Override priority beats the
    // SDL_VIDEODRIVER environment variable; the reset below gives the choice back to it.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches are read as touches; the mouse copies SDL makes of them would
    // press the pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayError(NoDisplay(SDL_GetError()));
    }
    // Set only after a successful start, so Close does not quit a subsystem this display never
    // started.
    d->videoStarted_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Video can start on these drivers too, but a window on them would be seen by nobody.
    if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
        throw DisplayError(NoDisplay("no window system, only SDL's " + driver + " driver"));
    }
#ifdef __EMSCRIPTEN__
    // The browser's WebGL2, which SDL reaches as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // Context attributes take effect only if set before the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, offscreen ? 24 : 0);  // a window's frames go through the renderer's own
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Each side falls back by itself: 800 by 0 opens as 800 by 960.
    const int w = options.width > 0 ? options.width : 540;
    const int h = options.height > 0 ? options.height : 960;
    d->window_ = SDL_CreateWindow("LAN Cafe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
    if (!d->window_) {
        throw DisplayError(NoDisplay(SDL_GetError()));
    }
    d->context_ = SDL_GL_CreateContext(d->window_);
    if (!d->context_) {
        throw DisplayError(NoDisplay(std::string("no OpenGL 3.3 context: ") + SDL_GetError()));
    }
    SDL_GL_MakeCurrent(d->window_, d->context_);
    d->input_ = std::make_unique<SdlInput>(d->window_);
    // A window follows the screen's refresh; offscreen frames go as fast as
    // they are drawn.
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    d->renderer_ = std::make_unique<GlRenderer>();
    // The attributes above are requests; this reads back what the context was really given.
    int doubleBuffered = 1;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffered);
    d->renderer_->SetDirect(offscreen && doubleBuffered == 0);
    d->renderer_->Init(TextAtlas::kDefaultFont);
    // Claimed after the last step that can throw, so a failed Create leaves the slot free for
    // another try.
    gDisplayOpen = true;
    d->registered_ = true;
    return d;
}

SdlDisplay::~SdlDisplay() { Close(); }

void SdlDisplay::Close() {
    // GL objects are deleted in the current context, so this one must be current before the
    // renderer goes.
    if (renderer_ && context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // its GL objects go while the context lives
    input_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A display that failed before claiming the slot must not release it.
    if (registered_) gDisplayOpen = false;
    registered_ = false;
    context_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
}

bool SdlDisplay::PumpEvents(InputService& input) { return input_->Pump(input); }

void SdlDisplay::Render(World& world) {
    int w = 1, h = 1;
    // Measured in pixels every frame, as the window can be resized. Screen gets the new size
    // before the drawing, so both use the same one.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    world.services().Get<Screen>().Resize(w, h);
    renderer_->Render(world, w, h);
    SDL_GL_SwapWindow(window_);
}

void SdlDisplay::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Checked before anything is written, so a failed read leaves no file behind.
    if (!renderer_->ReadLastFrame(rgba, w, h))
        throw ScreenshotError("no frame has been rendered yet, so there is no screenshot for " + path);
    WritePng(path, w, h, rgba);
}

const FrameStats& SdlDisplay::frameStats() const { return renderer_->stats(); }

Vec2 SdlDisplay::drawableSize() const {
    int w = 0, h = 0;
    // Pixels, not window units: at a scale of 2, a 540 by 960 window gives 1080 by 1920.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace lc
