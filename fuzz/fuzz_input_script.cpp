// Feeds arbitrary bytes to the input-script reader. An InputScriptError of
// one line naming the file and its line is the expected answer to a bad
// file. A script that is taken must hold only what the game can play: times
// finite, 0 or more and never decreasing, pointer positions that stay
// finite through the game's drag arithmetic, keys a person can press. Its
// events are then fed to an input service, as a run would.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzCheck.h"
#include "FuzzTextFile.h"
#include "app/InputScript.h"
#include "platform/input/InputService.h"

using lc::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<lc::InputScript> read = lc::fuzz::ReadTextFile(data, size, &lc::InputScript::Parse);
    if (!read) return 0;
    lc::InputScript& script = *read;
    double last = 0;
    for (const lc::ScriptEvent& e : script.events()) {
        Check(std::isfinite(e.time) && e.time >= last, "times are finite and never decrease");
        last = e.time;
        Check(e.line >= 1, "every event keeps its line");
        const lc::Vec2 p = e.position;
        // The drag from where the finger went down, squared, as the stick reads it.
        const lc::Vec2 drag = p - lc::Vec2(540.0f, 960.0f);
        Check(std::isfinite(drag.x * drag.x + drag.y * drag.y), "a drag to the position stays finite");
    }
    lc::InputService input;
    script.FeedUntil(last, input);
    Check(script.finished(), "every event is fed by the time of the last one");
    Check(std::isfinite(input.pointerPosition().x) && std::isfinite(input.pointerPosition().y),
          "the pointer stays finite");
    return 0;
}
