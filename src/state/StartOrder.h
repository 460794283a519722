#pragma once
// The managers start before everything else, in this order, because each
// reads what the one before it set up: the helper roster, then the restore
// (which creates the bought computers), then the seats and the player, then
// the tutorial (which freezes a new player after the player's own start-up
// has freed it). Every other component starts after them.
namespace lc::start_order {

inline constexpr int kHelperManager = -40;
inline constexpr int kGameManager = -30;
inline constexpr int kComputerManagement = -20;
inline constexpr int kController_Player = -20;
inline constexpr int kTutorial = -10;

}  // namespace lc::start_order
