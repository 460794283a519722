#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/ScriptWords.h"
#include "platform/input/InputService.h"
#include "platform/log/QuotedText.h"

namespace lc {

namespace {

using script::Words;

bool ToDouble(const std::string& s, double& out) { return script::ToNumber(s, out) && std::isfinite(out); }

// The game holds a pointer position as a float and squares the length of a
// drag: a number past the float's range would reach the player, the camera
// and the signs as infinity, and one far past any screen (a window is at
// most 8192 pixels wide) overflows once squared. A million pixels either way
// keeps every drag finite.
constexpr double kMaxPixel = 1e6;

bool ToPixel(const std::string& s, float& out) {
    double wide = 0;
    if (!ToDouble(s, wide) || std::fabs(wide) > kMaxPixel) return false;
    out = static_cast<float>(wide);
    return true;
}

// Keys a script may press: the arrows, letters, digits and a few others.
bool KnownKey(const std::string& k) {
    static const char* named[] = {"Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Tab"};
    for (const char* n : named)
        if (k == n) return true;
    return k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9'));
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        const auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& problem) -> void {
            throw InputScriptError(name + ":" + std::to_string(number) + ": " + problem);
        };
        ScriptEvent e;
        e.line = number;
        if (!ToDouble(w[0], e.time) || e.time < 0)
            fail("expected a time in seconds (a number >= 0), got " + Quoted(w[0]));
        if (e.time < last) fail("time " + Quoted(w[0]) + " is earlier than the line before");
        last = e.time;
        if (w.size() >= 2 && w[1] == "key") {
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up"))
                fail("expected \"<time> key <name> down\" or \"<time> key <name> up\"");
            e.kind = w[3] == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.key = w[2];
            if (!KnownKey(e.key))
                fail("unknown key " + Quoted(e.key) + " (Left, Right, Up, Down, Space, Return, Escape, Tab, A-Z, 0-9)");
        } else if (w.size() >= 2 && w[1] == "pointer") {
            const std::string action = w.size() >= 3 ? w[2] : "";
            if (action == "up") {
                if (w.size() != 3) fail("expected \"<time> pointer up\"");
                e.kind = ScriptEvent::Kind::PointerUp;
            } else if (action == "down" || action == "move") {
                float x = 0, y = 0;
                if (w.size() != 5 || !ToPixel(w[3], x) || !ToPixel(w[4], y))
                    fail("expected \"<time> pointer " + action + " <x> <y>\" with x and y in pixels (at most " +
                         std::to_string(static_cast<long long>(kMaxPixel)) + " either way)");
                e.kind = action == "down" ? ScriptEvent::Kind::PointerDown : ScriptEvent::Kind::PointerMove;
                e.position = Vec2(x, y);
            } else {
                fail("expected pointer down, move or up");
            }
        } else {
            fail("expected \"key\" or \"pointer\" after the time");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path + ": cannot open the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

void InputScript::FeedUntil(double frameEndTime, InputService& input) {
    // A hair of slack so that an event at 1.25 lands in the frame ending at 75/60.
    while (next_ < events_.size() && events_[next_].time <= frameEndTime + 1e-9) {
        const ScriptEvent& e = events_[next_++];
        switch (e.kind) {
            case ScriptEvent::Kind::KeyDown: input.KeyDown(e.key); break;
            case ScriptEvent::Kind::KeyUp: input.KeyUp(e.key); break;
            case ScriptEvent::Kind::PointerDown: input.PointerDown(e.position); break;
            case ScriptEvent::Kind::PointerMove: input.PointerMove(e.position); break;
            case ScriptEvent::Kind::PointerUp: input.PointerUp(); break;
        }
    }
}

}  // namespace lc
