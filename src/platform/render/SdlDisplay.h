#pragma once
// The display on SDL2 with an OpenGL 3.3 core context: a resizable,
// high-DPI aware portrait window titled "LAN Cafe", or SDL's "offscreen"
// video driver (EGL on Mesa) drawing the same frames with no display.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Display.h"
#include "platform/render/GlRenderer.h"

struct SDL_Window;

namespace lc {

class SdlDisplay final : public Display {
public:
    static std::unique_ptr<Display> Create(const DisplayOptions& options, std::string& error);
    ~SdlDisplay() override;

    bool PumpEvents(InputService& input) override;
    void Render(World& world) override;
    bool SaveScreenshot(const std::string& pngPath, std::string& error) override;
    Vec2 drawableSize() const override;

    // The game's name of an SDL key ("Left", "A", "Space"); empty for a key
    // without one.
    static std::string KeyName(std::int32_t sdlKeycode);
    // A point in window coordinates (top left origin, in window points) as
    // drawable pixels with the origin at the bottom left.
    Vec2 WindowToPixels(float x, float y) const;
    // Counts of the last frame (draw calls, primitives), for benchmarks.
    const FrameStats& frameStats() const;

private:
    SdlDisplay() = default;
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    bool videoStarted_ = false;
    bool registered_ = false;  // holds the one-per-process slot
    bool quit_ = false;
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
};

}  // namespace lc
