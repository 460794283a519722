/*
 * Compares twelve saved integers with their values at the previous call and reports the first one
 * that is lower. The remembered values are replaced on every call, breach or not, so a drop is
 * reported once and the next call measures from the lower value.
 */
#include "app/check/SavedProgressMovesForward.h"

#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "state/SaveKeys.h"

namespace lc {

const std::array<std::string_view, 12> SavedProgressMovesForward::kForwardKeys = {
    keys::LandPlusTutorial, keys::CashierDirection,      keys::AutoCashier, keys::ReachCoinFast,
    keys::Tutorial,         keys::FirstCustomerTutorial, keys::AutoHelper,  keys::CashierTutorial,
    keys::ComputerCount,    keys::LandCount,             keys::HelperCount, keys::HelperSpeed,
};

std::optional<RuleBreach> SavedProgressMovesForward::Check(World& world) {
    const PrefStore& store = world.services().Get<PrefStore>();
    std::array<int, 12> now{};
    for (std::size_t i = 0; i < kForwardKeys.size(); ++i) now[i] = store.GetInt(kForwardKeys[i]);
    std::optional<RuleBreach> breach;
    // The first call has nothing to compare with and only sets the baseline.
    if (last_) {
        for (std::size_t i = 0; i < now.size() && !breach; ++i) {
            // Standing still is allowed: after 3, both 3 and 4 pass, and 2 is a breach.
            if (now[i] >= (*last_)[i]) continue;
            breach = RuleBreach{"saved \"" + std::string(kForwardKeys[i]) + "\" went back from " +
                                    std::to_string((*last_)[i]) + " to " + std::to_string(now[i]),
                                {}};
        }
    }
    last_ = now;
    return breach;
}

}  // namespace lc
