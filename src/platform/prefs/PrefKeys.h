#pragma once
// The sixteen keys of the saved progress, spelled as the saves hold them.
#include <array>

namespace lc::keys {

inline constexpr const char* Score = "Score";
inline constexpr const char* ComputerCount = "ComputerCount";
inline constexpr const char* ComputerBuyPrice = "ComputerBuyPrice";
inline constexpr const char* LandCount = "LandCount";
inline constexpr const char* LandBuyPrice = "LandBuyPrice";
inline constexpr const char* LandPlusTutorial = "LandPlusTutorial";
inline constexpr const char* CashierDirection = "CashierDirection";
inline constexpr const char* AutoCashier = "AutoCashier";
inline constexpr const char* CashierTutorial = "CashierTutorial";
inline constexpr const char* ReachCoinFast = "ReachCoinFast";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* TutorialComputerBuyPrice = "TutorialComputerBuyPrice";
inline constexpr const char* FirstCustomerTutorial = "FirstCustomerTutorial";
inline constexpr const char* AutoHelper = "AutoHelper";
inline constexpr const char* HelperCount = "HelperCount";
inline constexpr const char* HelperSpeed = "HelperSpeed";

// Every key the game knows, in the order the state dump lists them.
inline constexpr std::array<const char*, 16> All = {
    Score,
    ComputerCount,
    ComputerBuyPrice,
    LandCount,
    LandBuyPrice,
    LandPlusTutorial,
    CashierDirection,
    AutoCashier,
    CashierTutorial,
    ReachCoinFast,
    Tutorial,
    TutorialComputerBuyPrice,
    FirstCustomerTutorial,
    AutoHelper,
    HelperCount,
    HelperSpeed,
};

}  // namespace lc::keys
