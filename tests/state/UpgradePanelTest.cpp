// The upgrade panel's pages and close button, bound to the cafe's manager.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Image.h"
#include "player/EconomyCafe.h"

using namespace lc;
using namespace lc::test;

// The pages: each tab shows its page and lights its button; closing the
// panel frees the player and brings the staff page back for next time.
TEST(UpgradePanel, TheTabsSwitchPagesAndClosingReturnsToTheStaffPage) {
    EconomyCafe cafe;
    GameManager& gm = cafe.gm();
    const auto colour = [&](const char* button) {
        return cafe.At(std::string("Interface/UpgradePanel/") + button).GetComponent<Image>()->color;
    };
    gm.MiniUpgradeButtonClick();
    EXPECT_TRUE(cafe.Shown("Interface/UpgradePanel/UpgradePage"));
    EXPECT_FALSE(cafe.Shown("Interface/UpgradePanel/StaffPage"));
    EXPECT_EQ(colour("StaffButton"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(colour("UpgradeButton"), Color(1, 1, 1, 1));
    cafe.player().isMovement = true;
    cafe.player().upgradePanelOpen = true;
    cafe.At("Interface/UpgradePanel").SetActive(true);
    gm.CloseUpgradePanel();
    EXPECT_FALSE(cafe.player().isMovement);
    EXPECT_FALSE(cafe.player().upgradePanelOpen);
    EXPECT_FALSE(cafe.Shown("Interface/UpgradePanel"));
    EXPECT_TRUE(cafe.Shown("Interface/UpgradePanel/StaffPage"));
    EXPECT_FALSE(cafe.Shown("Interface/UpgradePanel/UpgradePage"));
    EXPECT_EQ(colour("StaffButton"), Color(1, 1, 1, 1));
    EXPECT_EQ(colour("UpgradeButton"), Color(0.5f, 0.5f, 0.5f, 1));
    gm.MiniStaffButtonClick();
    EXPECT_TRUE(cafe.Shown("Interface/UpgradePanel/StaffPage"));
}
