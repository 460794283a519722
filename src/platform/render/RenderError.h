#pragma once
// Why the picture cannot be shown or saved, in one line a person can act on.
#include <stdexcept>

namespace lc {

// No display could be opened (no window system, no OpenGL 3.3, one is open).
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The font could not be read (a missing file, a file that is no TrueType
// font, more glyphs than the atlas holds).
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture could not be written (no frame yet, a folder that is not there).
class ScreenshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lc
