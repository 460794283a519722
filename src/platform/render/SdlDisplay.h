#pragma once
// The display on SDL2 with an OpenGL 3.3 core context: a resizable,
// high-DPI aware portrait window titled "LAN Cafe", or SDL's "offscreen"
// video driver (EGL on Mesa) drawing the same frames with no display.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/input/SdlInput.h"
#include "platform/render/Display.h"
#include "platform/render/GlRenderer.h"

struct SDL_Window;

namespace lc {

class SdlDisplay final : public Display {
public:
    static std::unique_ptr<Display> Create(const DisplayOptions& options);
    ~SdlDisplay() override;

    bool PumpEvents(InputService& input) override;
    void Render(World& world) override;
    void SaveScreenshot(const std::string& pngPath) override;
    Vec2 drawableSize() const override;

    // Counts of the last frame (draw calls, primitives), for benchmarks.
    const FrameStats& frameStats() const;

private:
    SdlDisplay() = default;
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    bool videoStarted_ = false;
    bool registered_ = false;  // holds the one-per-process slot
};

}  // namespace lc
