#pragma once
// The size of the picture the player sees, in pixels. Headless runs keep the
// phone-sized default; a window or offscreen display sets the real drawable
// size before each frame it draws.
#include <cstdint>
#include <memory>

#include "platform/scene/Math.h"

namespace lc {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static std::unique_ptr<Screen> CreateDefault() { return std::make_unique<Screen>(); }

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }

    // Sizes below one pixel are ignored (a minimised window reports 0 x 0).
    void Resize(int width, int height);
    // Grows by one at every change of size, so the interface knows when to
    // lay itself out again.
    std::uint64_t version() const { return version_; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    std::uint64_t version_ = 0;
};

}  // namespace lc
