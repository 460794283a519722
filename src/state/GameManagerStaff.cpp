#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "state/CustomerArrivals.h"
#include "state/GameEvents.h"
#include "state/GameManager.h"
#include "state/Money.h"
#include "state/PlayerCharacter.h"
#include "state/PlayerFreezes.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"
#include "state/StaffRoster.h"

// The upgrade panel: the automatic cashier, three helpers and three helper
// speed levels, paid from the score at once and in full. A locked or
// sold-out card refuses taps, so the purchases themselves only check the
// price.
namespace lc {

namespace {

constexpr int kSecondSpeedPrice = 800;
constexpr int kThirdSpeedPrice = 1000;
constexpr int kMostHelpers = 3;

}  // namespace

void GameManager::BuyCashier(int price) {
    if (Money::Of(*this).Score() < price) return;
    scene::Play(upgradeAudioSource);
    Money::Of(*this).Spend(*this, price, MoneyReason::Purchase("Cashier"));
    Prefs::SetInt(keys::AutoCashier, 1);
    scene::Show(cahierObject.get());
    SetCardLook(cashierUpgrade, Look::SoldOut);
    if (CustomerArrivals* desk = CustomerArrivals::current) desk->CashierServesEveryoneWaiting();
}

void GameManager::BuyHelper(int price) {
    if (Money::Of(*this).Score() < price) return;
    scene::Play(upgradeAudioSource);
    if (Prefs::GetInt(keys::AutoHelper) == 0) Prefs::SetInt(keys::AutoHelper, 1);
    // The first helper unlocks the speed card; at levels 2 and 3 it is
    // already open for sale.
    if (Prefs::GetInt(keys::HelperSpeed) <= 3) SetCardLook(helperSpeedUpgrade, Look::Buyable);
    const int hired = Prefs::GetInt(keys::HelperCount);
    if (StaffRoster* roster = StaffRoster::current) roster->ShowHelper(hired);
    Prefs::SetInt(keys::HelperCount, hired + 1);
    SetHelperCardCount(hired + 1);
    Money::Of(*this).Spend(*this, price, MoneyReason::Purchase("Helper " + std::to_string(hired + 1)));
    if (hired + 1 == kMostHelpers) SetHelperCardFull();
}

void GameManager::BuyAssistanceSpeed(int price) {
    const int level = Prefs::GetInt(keys::HelperSpeed);
    const int cost = level == 3 ? kThirdSpeedPrice : level == 2 ? kSecondSpeedPrice : price;
    if (Money::Of(*this).Score() < cost) return;
    scene::Play(upgradeAudioSource);
    // A stored level of 1 is never bought, only restored: buying from it
    // moves to level 2 and leaves the card as it is.
    if (level == 0) ShowSpeedLevel(2);
    if (level == 2) ShowSpeedLevel(3);
    if (level == 3) ShowTopSpeedLevel();
    Money::Of(*this).Spend(*this, cost, MoneyReason::Purchase("Helper speed " + std::to_string(level == 0 ? 1 : level)));
    Prefs::SetInt(keys::HelperSpeed, level == 0 ? 2 : level + 1);
}

void GameManager::MiniStaffButtonClick() { SelectStaffTab(); }

void GameManager::MiniUpgradeButtonClick() { SelectUpgradeTab(); }

// The panel always opens again on the staff page.
void GameManager::CloseUpgradePanel() {
    PlayerFreezes::Of(*this).Release(FreezeHolder::StaffPanel());
    if (PlayerCharacter* player = PlayerCharacter::current) player->UpgradePanelClosed();
    scene::Hide(upgradePanel.get());
    SelectStaffTab();
}

}  // namespace lc
