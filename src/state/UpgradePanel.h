#pragma once
// The upgrade panel as the player sees it: its two pages, the close button
// and the cards' looks (open for sale, not for sale yet, or bought up to the
// last level). The restore and the staff purchases both set the cards
// through it, so a card looks the same after a restart as right after its
// purchase. It works on the scene parts the cafe's manager holds.
#include "platform/scene/Ref.h"

namespace lc {

class GameManager;
class GameObject;
class TextLabel;

class UpgradePanel {
public:
    enum class Look { Buyable, Locked, SoldOut };

    explicit UpgradePanel(GameManager& parts) : parts_(parts) {}

    void SetLook(const Ref<GameObject>& card, Look look);

    void ShowCashierSoldOut();
    void ShowHelperCount(int count);
    // All helpers bought: the count gives way to the full marker.
    void ShowHelpersFull();

    // The helper-speed card at level 1, 2 or 3 (one more purchase to go) and
    // at the top level, with every helper's walking speed.
    void ShowSpeedLevel(int level);
    void ShowTopSpeedLevel();
    // No helper yet: the card reads level "0" and is not for sale.
    void LockSpeedCard();

    void SelectStaffTab();
    void SelectUpgradeTab();
    // The player goes free and the panel opens again on the staff page.
    void Close();

private:
    TextLabel* HelperCountLabel();

    GameManager& parts_;
};

}  // namespace lc
