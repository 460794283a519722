/*
 * Turns purchases and prompts into text lines, written as the events are heard; an empty line from
 * Line means there is nothing to print. The listener holds a pointer to this object, which must
 * outlive the events.
 */
#include "app/progress/ProgressLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "state/SaveKeys.h"

namespace lc {

std::string ProgressLines::GameTime(double seconds) {
    // 187.9 gives 3:07 and a negative time 0:00; there are no hours, so 3725 gives 62:05.
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
    return buf;
}

std::string ProgressLines::Line(const GameEvent& event, double seconds, int score) {
    std::string what;
    switch (event.kind) {
        case GameEvent::Kind::Purchase:
            what = "bought " + event.what + " for " + std::to_string(event.amount);
            break;
        case GameEvent::Kind::Prompt: what = "prompt " + event.what; break;
        default: return {};
    }
    return GameTime(seconds) + " " + what + ", score " + std::to_string(score);
}

void ProgressLines::Listen() {
    world_.services().Get<GameEvents>().Listen([this](const GameEvent& e) {
        const std::string line =
            Line(e, world_.clock().time, world_.services().Get<PrefStore>().GetInt(keys::Score));
        // std::endl flushes, so each line shows at once even through a pipe.
        if (!line.empty()) out_ << line << std::endl;
    });
}

}  // namespace lc
