/*
 * Walks the range table once and clamps each stored number; only a value that changes is corrected
 * in the overlay and reported, both to the log and in the returned list.
 */
#include "state/SaveCorrection.h"

#include <algorithm>

#include "platform/log/LogService.h"
#include "platform/prefs/PrefReadOverlay.h"
#include "state/SaveRanges.h"

namespace lc {

namespace {

std::string Warning(const SaneRange& range, int found, int played) {
    // A top equal to the largest int means no top, so such a range reads "0 or more" instead of
    // naming that number.
    const std::string limits = range.highest == std::numeric_limits<int>::max()
                                   ? std::to_string(range.lowest) + " or more"
                                   : std::to_string(range.lowest) + " to " + std::to_string(range.highest);
    return "save: " + std::string(range.key) + " is " + std::to_string(found) + ", outside what the game can hold (" +
           limits + "): the cafe plays as " + std::to_string(played) +
           ", and the save keeps it until the game writes the key";
}

}  // namespace

std::vector<std::string> SaveCorrection::Apply(PrefReadOverlay& store, LogService& log) {
    std::vector<std::string> lines;
    for (const SaneRange& range : SaveRanges()) {
        const int found = store.GetInt(range.key);
        // With HelperCount ranged 0 to 3, a found 7 plays as 3 and a found -1 as 0.
        const int played = std::clamp(found, range.lowest, range.highest);
        if (played == found) continue;
        store.Correct(range.key, played);
        lines.push_back(Warning(range, found, played));
        log.Warn(lines.back());
    }
    return lines;
}

}  // namespace lc
