#include "state/SaveRanges.h"

#include <array>

#include "state/SaveKeys.h"

namespace lc {

namespace {

constexpr int kNoTop = std::numeric_limits<int>::max();
// The tutorial's computer costs 500; its remaining price never exceeds it.
constexpr int kTutorialPrice = 500;
// Three helpers stand in the roster.
constexpr int kMostHelpers = 3;
// Three speed purchases lead 0 to 2, 3 and 4; 1 is never bought but plays
// as a level of its own.
constexpr int kTopHelperSpeed = 4;
// No customer seen, first customer shown, upgrade area revealed.
constexpr int kLastCashierStage = 2;

constexpr std::array kRanges = {
    SaneRange{keys::ComputerCount, 0, kNoTop},
    SaneRange{keys::ComputerBuyPrice, 0, kNoTop},
    SaneRange{keys::LandCount, 0, kNoTop},
    SaneRange{keys::LandBuyPrice, 0, kNoTop},
    SaneRange{keys::LandPlusTutorial, 0, 1},
    SaneRange{keys::CashierDirection, 0, 1},
    SaneRange{keys::AutoCashier, 0, 1},
    SaneRange{keys::CashierTutorial, 0, kLastCashierStage},
    SaneRange{keys::ReachCoinFast, 0, 1},
    SaneRange{keys::Tutorial, 0, 1},
    SaneRange{keys::TutorialComputerBuyPrice, 0, kTutorialPrice},
    SaneRange{keys::FirstCustomerTutorial, 0, 1},
    SaneRange{keys::AutoHelper, 0, 1},
    SaneRange{keys::HelperCount, 0, kMostHelpers},
    SaneRange{keys::HelperSpeed, 0, kTopHelperSpeed},
};

}  // namespace

std::span<const SaneRange> SaveRanges() { return kRanges; }

}  // namespace lc
