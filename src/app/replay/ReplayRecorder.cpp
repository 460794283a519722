/*
 * Writes a run as a replay script while it is played. Input waits in pending_ until Frame stamps
 * it with the end time of its frame, so a frame's input must be heard before its Frame call. Equal
 * frames without input are only counted in run_ and become one line when something differs. Finish
 * writes the last run and the end line.
 */
#include "app/replay/ReplayRecorder.h"

#include <cstdio>
#include <stdexcept>

#include "app/InputScript.h"

namespace lc {

namespace {

// Shortest text that reads back as the same float, or the same double.
std::string FloatText(float v) {
    char buf[32];
    // Nine significant digits tell any two floats apart: 1/60 becomes 0.0166666675.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string DoubleText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Keys an input script can name; the game reads no other (a window also
// reports Shift, F1, ... which a replay does not need).
bool ScriptKnows(const std::string& key) {
    // Asks the script parser itself, so the recorder cannot accept a key that playback would
    // refuse.
    try {
        InputScript::Parse("0 key " + key + " down", "key");
        return true;
    } catch (const InputScriptError&) {
        return false;
    }
}

}  // namespace

ReplayRecorder::ReplayRecorder(const std::string& path, std::uint64_t seed)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    out_ << "# lancafe replay: play it back with --headless --input-script " << path << "\n";
    out_ << "seed " << seed << "\n";
    Check();
}

ReplayRecorder::~ReplayRecorder() {
    // A run that ends in an error still leaves what it played.
    try {
        // An exception leaving a destructor would end the program, so a write error is dropped
        // here; a caller who needs to know of it calls Finish first.
        Finish();
    } catch (const std::runtime_error&) {
    }
}

void ReplayRecorder::Listen(InputService& input) {
    input.SetFeedListener([this](const InputFeed& feed) { Heard(feed); });
}

void ReplayRecorder::Heard(const InputFeed& feed) {
    const bool isKey = feed.kind == InputFeed::Kind::KeyDown || feed.kind == InputFeed::Kind::KeyUp;
    if (isKey && !ScriptKnows(std::string(feed.key))) return;
    pending_.push_back({feed.kind, std::string(feed.key), feed.position});
}

void ReplayRecorder::Frame(double frameEndTime, float seconds) {
    // The length must be the very same float, since one line stands for the whole run.
    if (pending_.empty() && run_.count > 0 && run_.seconds == seconds) {
        ++run_.count;
        return;
    }
    // The finished run goes out before the events, keeping the file in play order. After 120 quiet
    // frames of 1/60 s, a key in the next one gives "frames 120 0.0166666675", then the key line.
    WriteRun();
    const std::string at = DoubleText(frameEndTime);
    for (const Event& e : pending_) {
        out_ << at;
        switch (e.kind) {
            case InputFeed::Kind::KeyDown: out_ << " key " << e.key << " down"; break;
            case InputFeed::Kind::KeyUp: out_ << " key " << e.key << " up"; break;
            case InputFeed::Kind::PointerDown:
                out_ << " pointer down " << FloatText(e.position.x) << " " << FloatText(e.position.y);
                break;
            case InputFeed::Kind::PointerMove:
                out_ << " pointer move " << FloatText(e.position.x) << " " << FloatText(e.position.y);
                break;
            case InputFeed::Kind::PointerUp: out_ << " pointer up"; break;
        }
        out_ << "\n";
    }
    pending_.clear();
    // The frame that took the input opens the new run, so its own frames line follows its events.
    run_ = {1, seconds};
}

void ReplayRecorder::WriteRun() {
    if (run_.count > 0) out_ << "frames " << run_.count << " " << FloatText(run_.seconds) << "\n";
    run_ = {};
}

void ReplayRecorder::Finish() {
    // The destructor calls this again after an explicit Finish; a second end line would make the
    // replay unreadable, as nothing may follow the first.
    if (!finished_) {
        WriteRun();
        out_ << kEndWord << "\n";
        finished_ = true;
    }
    out_.flush();
    Check();
}

void ReplayRecorder::Check() {
    if (!out_) throw std::runtime_error(path_ + ": cannot write the replay file");
}

}  // namespace lc
