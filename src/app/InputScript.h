#pragma once
// A timed input script for headless and scripted runs, one event per line:
//
//   # comment, blank lines are ignored
//   1.25 key Right down
//   1.80 key Right up
//   2.00 pointer down 270 480
//   2.10 pointer move 300 400
//   2.50 pointer up
//
// Times are seconds from the start of the run, never decreasing. Pointer
// positions are screen pixels with the origin at the bottom-left corner and
// y up, as the game reads the pointer. An event takes effect in the first
// frame that ends at or after its time.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace lc {

class InputService;

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
    double time = 0;
    Kind kind = Kind::KeyDown;
    std::string key;
    Vec2 position{0.0f};
    int line = 0;
};

class InputScript {
public:
    // Throws InputScriptError "<name>:<line>: <problem>" for a bad line.
    static InputScript Parse(const std::string& text, const std::string& name);
    static InputScript Load(const std::string& path);

    const std::vector<ScriptEvent>& events() const { return events_; }
    // Feeds every event due by `frameEndTime` that was not fed yet.
    void FeedUntil(double frameEndTime, InputService& input);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace lc
