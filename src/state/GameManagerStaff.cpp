#include "customers/CashCollectFromCustomer.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"
#include "staff/HelperManager.h"
#include "state/GameEvents.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"

// The upgrade panel: the automatic cashier, three helpers and three helper
// speed levels, paid from the score at once and in full. A locked or
// sold-out card refuses taps, so the purchases themselves only check the
// price.
namespace lc {

namespace {

constexpr int kSecondSpeedPrice = 800;
constexpr int kThirdSpeedPrice = 1000;
constexpr int kMostHelpers = 3;

void Play(const Ref<AudioSource>& sound) {
    if (AudioSource* s = sound.get()) s->Play();
}

}  // namespace

bool GameManager::Pay(int price) {
    const int score = Prefs::GetInt(keys::Score);
    if (score < price) return false;
    Play(upgradeAudioSource);
    Prefs::SetInt(keys::Score, score - price);
    if (TextLabel* label = this->score.get()) label->SetText(score - price);
    return true;
}

void GameManager::BuyCashier(int price) {
    if (!Pay(price)) return;
    Prefs::SetInt(keys::AutoCashier, 1);
    GameEvents::Of(*this).Purchase("Cashier", price, -price);
    scene::Show(cahierObject.get());
    SetCardLook(cashierUpgrade, Look::SoldOut);
    ServeCustomersAtTheDesk();
}

// The new cashier takes the money of every customer already standing at, or
// walking to, a pay slot: their bundles go onto the cash pile for the
// player to collect, and they leave without paying again.
void GameManager::ServeCustomersAtTheDesk() {
    CustomerManager* arrivals = CustomerManager::instance;
    for (int k = 0; k < scene::Count(cashCollectCustomers); ++k) {
        GameObject* customer = scene::At(cashCollectCustomers, k);
        if (!customer) continue;
        if (arrivals) {
            arrivals->CustomerQueForCash -= 1;
            if (auto* slot = scene::Part<CashCollectFromCustomer>(scene::At(arrivals->cashCollectPositions, k),
                                                                 "pay slot"))
                slot->isPositionOccupied = false;
        }
        const auto* navmesh = customer->GetComponent<CustomerNavmesh>();
        const int worth = navmesh ? navmesh->pcTimer * 10 : 0;
        if (GameObject* bundle = scene::ChildAt(customer, 2, "cash bundle")) {
            const Controller_Player* player = Controller_Player::instance;
            bundle->SetParent(player ? player->shop.get() : nullptr);
            Tween::Scale(bundle->transform, 220.0f, 0.1f);
            const GameObject* point = moneyCollectPosition.get();
            const Vec3 to = point ? point->transform.position() : bundle->transform.position();
            Ref<GameObject> flying(bundle);
            Tween::Jump(bundle->transform, to, 2.0f, 1, 0.5f).OnComplete([flying] {
                if (GameObject* b = flying.get()) b->scene().Destroy(*b);
            });
        }
        cashCollectCustomers[static_cast<std::size_t>(k)] = nullptr;
        PutPaymentOnPile(*customer, worth);
    }
}

// The first empty pile place takes the payment; on a full pile the last
// place keeps growing in worth.
void GameManager::PutPaymentOnPile(GameObject& customer, int amount) {
    GameObject* pile = cashJathhoParent.get();
    GameObject* place = nullptr;
    if (pile) {
        for (GameObject* child : pile->children())
            if (!child->activeSelf()) {
                place = child;
                break;
            }
    }
    if (place)
        Play(coinCollectAudioSource);
    else if (pile && pile->childCount() > 0)
        place = pile->GetChild(pile->childCount() - 1);
    scoreCounter += amount;
    GameEvents::Of(*this).Payment(amount, 0);
    scene::Show(place);
    if (auto* navmesh = customer.GetComponent<CustomerNavmesh>()) navmesh->GetOut();
}

void GameManager::BuyHelper(int price) {
    if (Prefs::GetInt(keys::Score) < price) return;
    Play(upgradeAudioSource);
    if (Prefs::GetInt(keys::AutoHelper) == 0) Prefs::SetInt(keys::AutoHelper, 1);
    // The first helper unlocks the speed card; at levels 2 and 3 it is
    // already open for sale.
    if (Prefs::GetInt(keys::HelperSpeed) <= 3) SetCardLook(helperSpeedUpgrade, Look::Buyable);
    const int hired = Prefs::GetInt(keys::HelperCount);
    if (HelperManager* roster = HelperManager::instance) roster->ShowHelper(hired);
    Prefs::SetInt(keys::HelperCount, hired + 1);
    SetHelperCardCount(hired + 1);
    const int left = Prefs::GetInt(keys::Score) - price;
    Prefs::SetInt(keys::Score, left);
    GameEvents::Of(*this).Purchase("Helper " + std::to_string(hired + 1), price, -price);
    if (TextLabel* label = score.get()) label->SetText(left);
    if (hired + 1 == kMostHelpers) SetHelperCardFull();
}

void GameManager::BuyAssistanceSpeed(int price) {
    const int level = Prefs::GetInt(keys::HelperSpeed);
    const int cost = level == 3 ? kThirdSpeedPrice : level == 2 ? kSecondSpeedPrice : price;
    if (Prefs::GetInt(keys::Score) < cost) return;
    Play(upgradeAudioSource);
    // A stored level of 1 is never bought, only restored: buying from it
    // moves to level 2 and leaves the card as it is.
    if (level == 0) ShowSpeedLevel(2);
    if (level == 2) ShowSpeedLevel(3);
    if (level == 3) ShowTopSpeedLevel();
    const int left = Prefs::GetInt(keys::Score) - cost;
    Prefs::SetInt(keys::Score, left);
    GameEvents::Of(*this).Purchase("Helper speed " + std::to_string(level == 0 ? 1 : level), cost, -cost);
    if (TextLabel* label = score.get()) label->SetText(left);
    Prefs::SetInt(keys::HelperSpeed, level == 0 ? 2 : level + 1);
}

void GameManager::MiniStaffButtonClick() { SelectStaffTab(); }

void GameManager::MiniUpgradeButtonClick() { SelectUpgradeTab(); }

// The panel always opens again on the staff page.
void GameManager::CloseUpgradePanel() {
    if (Controller_Player* player = Controller_Player::instance) {
        player->isMovement = false;
        player->upgradePanelOpen = false;
    }
    scene::Hide(upgradePanel.get());
    SelectStaffTab();
}

}  // namespace lc
