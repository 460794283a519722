#pragma once
// Why the picture cannot be shown or saved, in one line a person can act on.
#include <stdexcept>

namespace lc {

// No display could be opened (no window system, no OpenGL 3.3, one is open).
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture could not be written (no frame yet, a folder that is not there).
class ScreenshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lc
