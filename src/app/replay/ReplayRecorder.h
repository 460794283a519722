#pragma once
// Writes a replay file (see ReplayFile.h) of the run as it goes: the seed,
// then, frame by frame, the input events fed before the frame, stamped with
// the frame's end time, and the frame's length. Played back headless, it runs
// the same frames with the same input and ends in the same state.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "platform/input/InputService.h"

namespace lc {

class ReplayRecorder {
public:
    // Throws std::runtime_error "<path>: cannot write the replay file".
    ReplayRecorder(const std::string& path, std::uint64_t seed);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ~ReplayRecorder();

    // Listens to every event fed to `input` from now on.
    void Listen(InputService& input);
    // A frame of `seconds` of real time, ending at `frameEndTime` (real
    // seconds since the start), is about to run.
    void Frame(double frameEndTime, float seconds);
    // Writes what is pending and the end line (once); throws
    // std::runtime_error when the file could not be written.
    void Finish();

private:
    struct Event {
        InputFeed::Kind kind;
        std::string key;
        Vec2 position;
    };
    void Heard(const InputFeed& feed);
    void WriteRun();
    void Check();

    std::string path_;
    std::ofstream out_;
    std::vector<Event> pending_;
    FrameRun run_;
    bool finished_ = false;
};

}  // namespace lc
