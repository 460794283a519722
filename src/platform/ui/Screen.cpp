/*
 * Holds the drawable size and counts its real changes.
 */
#include "platform/ui/Screen.h"

namespace lc {

void Screen::Resize(int width, int height) {
    if (width < 1 || height < 1) return;
    // The size may be set before each frame, so an equal one must not raise version_.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

}  // namespace lc
