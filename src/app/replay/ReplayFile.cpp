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

}  // namespace

ReplayFile ReplayFile::Parse(const std::string& text, const std::string& name) {
    ReplayFile replay;
    // The seed and frame lines are taken out here and left blank, so that the
    // input script keeps the line numbers of the file in its messages.
    std::istringstream in(text);
    std::string events;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string content = line.substr(0, line.find('#'));
        const auto w = Words(content);
        auto fail = [&](const std::string& problem) -> void {
            throw InputScriptError(name + ":" + std::to_string(number) + ": " + problem);
        };
        if (!w.empty() && w[0] == "seed") {
            std::uint64_t seed = 0;
            if (w.size() != 2 || !ToNumber(w[1], seed)) fail("expected \"seed <N>\" with N a whole number >= 0");
            if (replay.seed_) fail("a second seed line");
            replay.seed_ = seed;
            events += "\n";
        } else if (!w.empty() && w[0] == "frames") {
            std::int64_t count = 0;
            double seconds = 0;
            if (w.size() != 3 || !ToNumber(w[1], count) || count < 1 || !ToNumber(w[2], seconds) ||
                !std::isfinite(seconds) || seconds <= 0)
                fail("expected \"frames <count> <seconds>\" with count >= 1 and seconds > 0");
            replay.frames_.push_back({count, static_cast<float>(seconds)});
            events += "\n";
        } else {
            events += line + "\n";
        }
    }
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
