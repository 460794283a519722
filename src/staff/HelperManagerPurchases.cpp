// The upgrade panel's staff purchases: the automatic cashier, three helpers
// and three helper speed levels, paid from the score at once and in full. A
// locked or sold-out card refuses taps, so the purchases themselves only
// check the price.
#include <string>

#include "platform/prefs/Prefs.h"
#include "staff/HelperManager.h"
#include "state/CustomerArrivals.h"
#include "state/GameManager.h"
#include "state/HelperSpeedLadder.h"
#include "state/Money.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"
#include "state/UpgradePanel.h"

namespace lc {

namespace {

constexpr int kMostHelpers = 3;

}  // namespace

void HelperManager::BuyCashier(int price) {
    GameManager* parts = GameManager::instance;
    if (!parts || Money::Of(*this).Score() < price) return;
    scene::Play(parts->upgradeAudioSource);
    Money::Of(*this).Spend(*this, price, MoneyReason::Purchase("Cashier"));
    Prefs::SetInt(keys::AutoCashier, 1);
    scene::Show(parts->cahierObject.get());
    UpgradePanel(*parts).ShowCashierSoldOut();
    if (CustomerArrivals* desk = CustomerArrivals::current) desk->CashierServesEveryoneWaiting();
}

void HelperManager::BuyHelper(int price) {
    GameManager* parts = GameManager::instance;
    if (!parts || Money::Of(*this).Score() < price) return;
    UpgradePanel panel(*parts);
    scene::Play(parts->upgradeAudioSource);
    if (Prefs::GetInt(keys::AutoHelper) == 0) Prefs::SetInt(keys::AutoHelper, 1);
    // The first helper unlocks the speed card; at levels 2 and 3 it is
    // already open for sale.
    if (Prefs::GetInt(keys::HelperSpeed) < helper_speed::kTopLevel)
        panel.SetLook(parts->helperSpeedUpgrade, UpgradePanel::Look::Buyable);
    const int hired = Prefs::GetInt(keys::HelperCount);
    ShowHelper(hired);
    Prefs::SetInt(keys::HelperCount, hired + 1);
    panel.ShowHelperCount(hired + 1);
    Money::Of(*this).Spend(*this, price, MoneyReason::Purchase("Helper " + std::to_string(hired + 1)));
    if (hired + 1 == kMostHelpers) panel.ShowHelpersFull();
}

void HelperManager::BuyAssistanceSpeed(int price) {
    GameManager* parts = GameManager::instance;
    const int level = Prefs::GetInt(keys::HelperSpeed);
    const int cost = helper_speed::PriceFrom(level, price);
    if (!parts || Money::Of(*this).Score() < cost) return;
    UpgradePanel panel(*parts);
    scene::Play(parts->upgradeAudioSource);
    // A stored level of 1 is never bought, only restored: buying from it
    // moves to level 2 and leaves the card as it is.
    if (level == 0) panel.ShowSpeedLevel(2);
    if (level == 2) panel.ShowSpeedLevel(3);
    if (level == 3) panel.ShowTopSpeedLevel();
    Money::Of(*this).Spend(*this, cost, MoneyReason::Purchase("Helper speed " + std::to_string(level == 0 ? 1 : level)));
    Prefs::SetInt(keys::HelperSpeed, level == 0 ? 2 : level + 1);
}

}  // namespace lc
