/*
 * Empties SDL's event queue into InputService calls. Mouse and touch drive the same single
 * pointer: mouse points are scaled from window size to drawable size, finger positions from a 0 to
 * 1 range, and both are flipped to count y from the bottom. The followed finger and the quit
 * request are remembered from one pump to the next.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/input/InputService.h"

namespace lc {

std::string SdlInput::KeyName(std::int32_t keycode) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    return name ? name : "";
}

Vec2 SdlInput::WindowToPixels(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // In an 800x600 window with a 1600x1200 drawable both scales are 2, so the top left point (0,
    // 0) becomes (1, 1199). A window of zero size keeps the scale at 1.
    const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
    // The middle of the pointed pixel, counted from the bottom.
    return {(x + 0.5f) * sx, static_cast<float>(dh) - (y + 0.5f) * sy};
}

bool SdlInput::Pump(InputService& input) {
    SDL_Event e;
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const auto fingerPixels = [&](float nx, float ny) {
        // Finger y runs downwards: 0.25 on a drawable 1200 high gives 900.
        return Vec2(nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh));
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                // Keys let go while another window has the focus never
                // arrive; without this the player would keep walking.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.ReleaseAll();
                    // ReleaseAll has already let the pointer go; forgetting the finger lets the
                    // next touch start a new press.
                    fingerDown_ = false;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // KeyDown tells the feed listener before it notices that a key is already held, so
                // repeats must stop here.
                if (e.key.repeat) break;
                const std::string name = KeyName(e.key.keysym.sym);
                if (name.empty()) break;
                if (e.type == SDL_KEYDOWN) input.KeyDown(name);
                else input.KeyUp(name);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events; the finger cases feed those, and
                // taking both would feed each touch twice.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const Vec2 at = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input.PointerDown(at);
                } else {
                    // PointerUp carries no position, so the release point has to be fed first.
                    input.PointerMove(at);
                    input.PointerUp();
                }
                break;
            }
            case SDL_FINGERDOWN:
                // Further fingers are ignored until the followed one lifts.
                if (!fingerDown_) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    input.PointerDown(fingerPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && e.tfinger.fingerId == finger_) input.PointerMove(fingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    fingerDown_ = false;
                    input.PointerMove(fingerPixels(e.tfinger.x, e.tfinger.y));
                    input.PointerUp();
                }
                break;
            default: break;
        }
    }
    // The request sticks: once set, later pumps still feed events but return false.
    return !quit_;
}

}  // namespace lc
