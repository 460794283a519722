#pragma once
// The window's input backend: SDL's keyboard, mouse and touch events fed to
// the World's InputService, with window points turned into drawable pixels
// (origin at the bottom left, y up) and the first finger as the pointer.
#include <cstdint>
#include <string>

#include "platform/scene/Math.h"

struct SDL_Window;

namespace lc {

class InputService;

class SdlInput {
public:
    explicit SdlInput(SDL_Window* window) : window_(window) {}

    // Feeds the waiting events; false once the window was asked to close.
    bool Pump(InputService& input);

    // The game's name of an SDL key ("Left", "A", "Space"); empty for a key
    // without one.
    static std::string KeyName(std::int32_t sdlKeycode);
    // A point in window coordinates (top left origin, in window points) as
    // drawable pixels with the origin at the bottom left.
    Vec2 WindowToPixels(float x, float y) const;

private:
    SDL_Window* window_;
    bool quit_ = false;
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
};

}  // namespace lc
