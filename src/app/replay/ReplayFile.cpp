#include "app/replay/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/ScriptWords.h"

namespace lc {

namespace {

using script::ToNumber;
using script::Words;

// A window's frame is at most 0.1 s long (a longer hitch is cut to it), a
// headless one 1/60 s; a second leaves room and keeps the game clock, which
// is a float, far from where one frame could carry it past its range.
constexpr double kLongestFrame = 1.0;

// The frame length as the game runs it, a float: a number that rounds to no
// length at all would run frames in which no time passes.
bool ToFrameSeconds(const std::string& s, float& out) {
    double wide = 0;
    if (!ToNumber(s, wide) || !std::isfinite(wide) || wide > kLongestFrame) return false;
    out = static_cast<float>(wide);
    return out > 0.0f;
}

}  // namespace

ReplayFile ReplayFile::Parse(const std::string& text, const std::string& name) {
    ReplayFile replay;
    // The seed and frame lines are taken out here and left blank, so that the
    // input script keeps the line numbers of the file in its messages.
    std::istringstream in(text);
    std::string events;
    std::string line;
    int number = 0;
    int endLine = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string content = line.substr(0, line.find('#'));
        const auto w = Words(content);
        auto fail = [&](const std::string& problem) -> void {
            throw InputScriptError(name + ":" + std::to_string(number) + ": " + problem);
        };
        if (!w.empty() && endLine > 0) fail("a line after the end line (line " + std::to_string(endLine) + ")");
        if (!w.empty() && w[0] == kEndWord) {
            if (w.size() != 1) fail("expected \"end\" alone on its line");
            endLine = number;
            events += "\n";
        } else if (!w.empty() && w[0] == "seed") {
            std::uint64_t seed = 0;
            if (w.size() != 2 || !ToNumber(w[1], seed)) fail("expected \"seed <N>\" with N a whole number >= 0");
            if (replay.seed_) fail("a second seed line");
            replay.seed_ = seed;
            events += "\n";
        } else if (!w.empty() && w[0] == "frames") {
            std::int64_t count = 0;
            float seconds = 0;
            if (w.size() != 3 || !ToNumber(w[1], count) || count < 1 || !ToFrameSeconds(w[2], seconds))
                fail("expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1");
            replay.frames_.push_back({count, seconds});
            events += "\n";
        } else {
            events += line + "\n";
        }
    }
    // A recording stopped by a crash or a kill, or a file cut short in a copy,
    // would play as a shorter run that looks complete.
    const bool isReplay = replay.seed_ || !replay.frames_.empty();
    if (isReplay && endLine == 0)
        throw InputScriptError(name + ":" + std::to_string(number) +
                               ": the replay has no \"end\" line: the file was cut short or its recording stopped "
                               "before the run ended");
    if (!isReplay && endLine > 0)
        throw InputScriptError(name + ":" + std::to_string(endLine) +
                               ": an \"end\" line in a file without \"seed\" or \"frames\" lines");
    replay.script_ = InputScript::Parse(events, name);
    return replay;
}

ReplayFile ReplayFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path + ": cannot open the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

float ReplayFile::NextFrameSeconds(float otherwise) const {
    return run_ < frames_.size() ? frames_[run_].seconds : otherwise;
}

void ReplayFile::FrameDone() {
    if (run_ >= frames_.size()) return;
    if (++doneInRun_ < frames_[run_].count) return;
    ++run_;
    doneInRun_ = 0;
}

}  // namespace lc
