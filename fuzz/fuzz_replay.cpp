// Feeds arbitrary bytes to the replay reader. An InputScriptError of one
// line naming the file is the expected answer to a bad or cut file. A
// replay that is taken must run: every recorded frame has a length above
// zero that the game's float clock can add, the frames end, and a World
// stepped through the first of them keeps a finite clock.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzCheck.h"
#include "FuzzTextFile.h"
#include "app/replay/ReplayFile.h"
#include "platform/loop/World.h"

using lc::fuzz::Check;

namespace {

// Frames stepped in a World per input: enough to cross a few runs, few
// enough to keep the fuzzer fast.
constexpr int kSteppedFrames = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<lc::ReplayFile> read = lc::fuzz::ReadTextFile(data, size, &lc::ReplayFile::Parse);
    if (!read) return 0;
    lc::ReplayFile& replay = *read;
    for (const lc::FrameRun& run : replay.frames()) {
        Check(run.count >= 1, "a run holds a frame");
        Check(std::isfinite(run.seconds) && run.seconds > 0.0f && run.seconds <= 1.0f,
              "a frame lasts more than nothing and at most a second");
    }
    lc::World world;
    for (int i = 0; i < kSteppedFrames && !replay.framesDone(); ++i) {
        const float seconds = replay.NextFrameSeconds(1.0f / 60.0f);
        Check(seconds > 0.0f, "no frame of no length");
        const double before = world.clock().unscaledTime;
        world.Step(seconds);
        replay.FrameDone();
        Check(std::isfinite(world.clock().time) && world.clock().unscaledTime > before, "the clock moves, finitely");
    }
    return 0;
}
