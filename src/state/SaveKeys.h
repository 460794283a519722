#pragma once
// The sixteen keys of the saved progress, spelled as the saves hold them:
// the save format of the game, so they change only with a way to read old saves.
#include <array>
#include <string_view>

namespace lc::keys {

inline constexpr std::string_view Score = "Score";
inline constexpr std::string_view ComputerCount = "ComputerCount";
inline constexpr std::string_view ComputerBuyPrice = "ComputerBuyPrice";
inline constexpr std::string_view LandCount = "LandCount";
inline constexpr std::string_view LandBuyPrice = "LandBuyPrice";
inline constexpr std::string_view LandPlusTutorial = "LandPlusTutorial";
inline constexpr std::string_view CashierDirection = "CashierDirection";
inline constexpr std::string_view AutoCashier = "AutoCashier";
inline constexpr std::string_view CashierTutorial = "CashierTutorial";
inline constexpr std::string_view ReachCoinFast = "ReachCoinFast";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view TutorialComputerBuyPrice = "TutorialComputerBuyPrice";
inline constexpr std::string_view FirstCustomerTutorial = "FirstCustomerTutorial";
inline constexpr std::string_view AutoHelper = "AutoHelper";
inline constexpr std::string_view HelperCount = "HelperCount";
inline constexpr std::string_view HelperSpeed = "HelperSpeed";
inline constexpr std::string_view SoundOff = "SoundOff";

// Every key the game knows, in the order the state dump lists them.
inline constexpr std::array<std::string_view, 16> All = {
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
