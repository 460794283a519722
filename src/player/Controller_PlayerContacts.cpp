#include "state/ComputerPrice.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "player/Controller_Player.h"
#include "state/GameManager.h"
#include "state/PlayerFreezes.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

// What the player's trigger volume does with the zones of the cafe. The
// tutorial's own pad and its ground money are handled by the tutorial
// component on the same object.
namespace lc {

namespace {

constexpr Vec3 kFacingTheDesk{0.0f, 90.0f, 0.0f};

}  // namespace

void Controller_Player::OnTriggerEnter(Collider& other) {
    const GameObject& zone = other.gameObject();
    if (zone.CompareTag("ComputerManagerTable") && !isManager) DeskEntry();
    if (zone.CompareTag("Upgrade") && !upgradePanelOpen) UpgradeAreaEntry();
    if (zone.CompareTag("CashCollect")) StartRoutine(CollectCash());
}

void Controller_Player::OnTriggerStay(Collider& other) {
    const GameObject& zone = other.gameObject();
    if (zone.CompareTag("AddComputer") && !isEnterForBuyPC && Prefs::GetInt(keys::Score) > 0) ComputerPadStep();
    if (zone.CompareTag("AddLand") && !isEnterForBuyLand && Prefs::GetInt(keys::Score) > 0) LandPadStep();
}

// Stepping off a pad stops its drain and its banknotes; what is still owed
// stays saved, so the next visit goes on from there.
void Controller_Player::OnTriggerExit(Collider& other) {
    GameObject& zone = other.gameObject();
    if (zone.CompareTag("ComputerManagerTable") || zone.CompareTag("ComputerManagerExit")) LeaveDesk();
    if (zone.CompareTag("AddComputer")) {
        timer = 0;
        moneyStart = false;
        buyPC = false;
        isEnterForBuyPC = false;
    }
    if (zone.CompareTag("AddLand")) {
        timer = 0;
        moneyStart = false;
        buyLand = false;
        isEnterForBuyLand = false;
    }
    // A computer bought under the player's feet lets the player walk out of
    // it, and blocks the way from then on.
    if (zone.CompareTag("Computer"))
        if (auto* box = zone.GetComponent<BoxCollider>()) box->SetTrigger(false);
}

// ---- The desk ----

void Controller_Player::DeskEntry() {
    if (Prefs::GetInt(keys::CashierDirection) == 0) {
        Prefs::SetInt(keys::CashierDirection, 1);
        if (Tutorial* board = Tutorial::instance) {
            board->isCashierDirection = false;
            scene::Hide(board->directionArrow.get());
        }
    }
    Haptic::Pulse(20);
    if (GameManager* gm = GameManager::instance) scene::Play(gm->upgardeAndCashierAudioSource);
    isManager = true;
    Ref<Controller_Player> self(this);
    BlendChange(1.0f, 0.0f, 0.5f, [self] {
        Tween::RotateLocal(self->transform(), kFacingTheDesk, 1.0f).OnComplete([self] {
            if (self) self->DeskTurnEnded();
        });
    });
}

// A player who walked away during the turn is not serving: the desk service
// starts only for a player still at the desk.
void Controller_Player::DeskTurnEnded() {
    if (!isManager || Prefs::GetInt(keys::AutoCashier) != 0) return;
    AvailableForCash = true;
    if (!deskServiceRunning) StartRoutine(CollectCashFromCustomer());
}

void Controller_Player::LeaveDesk() {
    isManager = false;
    AvailableForCash = false;
}

// ---- The upgrade area ----

void Controller_Player::UpgradeAreaEntry() {
    Haptic::Pulse(20);
    GameManager* gm = GameManager::instance;
    if (gm) scene::Play(gm->upgardeAndCashierAudioSource);
    PlayerFreezes::Of(*this).Hold(FreezeHolder::StaffPanel());
    upgradePanelOpen = true;
    SetMovementVector();
    BlendChange(1.0f, 0.0f, 0.5f, [] {
        if (GameManager* manager = GameManager::instance) scene::Show(manager->upgradePanel.get());
    });
}

// ---- Pads ----

// The pad on offer is the one at the saved count, whichever pad of its row
// the player touches.
bool Controller_Player::LoadPadPurchase(const std::vector<Ref<GameObject>>& pads, std::string_view countKey,
                                        std::string_view priceKey, int& remaining) {
    GameManager* gm = GameManager::instance;
    if (!gm) return false;
    const GameObject* pad = scene::At(pads, Prefs::GetInt(countKey));
    const ComputerPrice* price = pad ? pad->GetComponent<ComputerPrice>() : nullptr;
    if (!price) return false;
    scene::Play(gm->BuyPositionAudioSource);
    const int owed = Prefs::GetInt(priceKey);
    if (owed != 0) {
        remaining = owed;
    } else {
        remaining = price->computerPrice;
        Prefs::SetInt(priceKey, remaining);
    }
    currentScore = Prefs::GetInt(keys::Score);
    return true;
}

void Controller_Player::ComputerPadStep() {
    GameManager* gm = GameManager::instance;
    if (gm && LoadPadPurchase(gm->plusComputerObject, keys::ComputerCount, keys::ComputerBuyPrice, computerBuyPrice))
        buyPC = true;
}

void Controller_Player::LandPadStep() {
    GameManager* gm = GameManager::instance;
    if (gm && LoadPadPurchase(gm->plusLandObject, keys::LandCount, keys::LandBuyPrice, landBuyPrice)) buyLand = true;
}

}  // namespace lc
