/*
 * Compares keys::All with a list of the save keys written out by name, in both directions, so that
 * neither can gain or lose a key alone.
 */
#include "state/SaveKeys.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(SaveKeys, EveryNamedKeyIsListedOnce) {
    const std::vector<std::string_view> named = {keys::Score,
                                            keys::ComputerCount,
                                            keys::ComputerBuyPrice,
                                            keys::LandCount,
                                            keys::LandBuyPrice,
                                            keys::LandPlusTutorial,
                                            keys::CashierDirection,
                                            keys::AutoCashier,
                                            keys::CashierTutorial,
                                            keys::ReachCoinFast,
                                            keys::Tutorial,
                                            keys::TutorialComputerBuyPrice,
                                            keys::FirstCustomerTutorial,
                                            keys::AutoHelper,
                                            keys::HelperCount,
                                            keys::HelperSpeed};
    std::map<std::string, int> seen;
    for (std::string_view key : keys::All) ++seen[std::string(key)];
    // Indexing the map adds a zero entry for a key that keys::All lacks, so a missing key shows as
    // 0 and one listed twice as 2.
    for (std::string_view key : named) EXPECT_EQ(seen[std::string(key)], 1) << key;
    // Every named key is in the map by now, so a larger size means keys::All holds a key not named
    // above.
    EXPECT_EQ(seen.size(), named.size());
}

}  // namespace
}  // namespace lc
