#pragma once
// An input script that may also carry what a replay needs to run the same
// frames again: the seed of the random numbers and the length of every
// frame, in runs of equal frames.
//
//   seed 7
//   frames 120 0.0166666675      # 120 frames of 1/60 s
//   2.0166666675 key Right down  # an input event, as in any input script
//   frames 1 0.0213
//   end                          # written when the recorded run ended
//
// Without "seed" and "frames" lines it is a plain input script and the
// frames are paced as usual. A replay without its "end" line is refused: it
// was cut short, and would otherwise play as a shorter run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"

namespace lc {

// The last line of every replay.
inline constexpr const char* kEndWord = "end";

struct FrameRun {
    std::int64_t count = 0;
    float seconds = 0;
};

class ReplayFile {
public:
    // Throws InputScriptError "<name>:<line>: <problem>" for a bad line.
    static ReplayFile Parse(const std::string& text, const std::string& name);
    static ReplayFile Load(const std::string& path);

    const std::optional<std::uint64_t>& seed() const { return seed_; }
    const std::vector<FrameRun>& frames() const { return frames_; }
    InputScript& script() { return script_; }
    // It lists the length of its frames: the run goes frame for frame.
    bool pacesFrames() const { return !frames_.empty(); }

    // The length of the next recorded frame; `otherwise` once they are all
    // run, or when the file lists none.
    float NextFrameSeconds(float otherwise) const;
    // One frame has run.
    void FrameDone();
    // Every recorded frame has run.
    bool framesDone() const { return pacesFrames() && run_ >= frames_.size(); }

private:
    std::optional<std::uint64_t> seed_;
    std::vector<FrameRun> frames_;
    InputScript script_;
    std::size_t run_ = 0;
    std::int64_t doneInRun_ = 0;
};

}  // namespace lc
