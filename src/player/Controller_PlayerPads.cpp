#include "customers/ComputerManagement.h"
#include "state/ComputerPrice.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/loop/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "state/GameEvents.h"
#include "state/GameManager.h"
#include "state/Money.h"
#include "state/PadDrain.h"
#include "state/PlayerFreezes.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

namespace {

// A computer pad drains after the player has stood on it this long; a land
// pad only after more than twice as long, so walking across the lot does not
// start paying for it.
constexpr float kComputerPadWait = 1.0f;
constexpr float kLandPadWait = 2.0f;

constexpr float kComputerPadScale = 0.3f;
constexpr float kLandPadScale = 0.4f;
constexpr float kPopInSeconds = 0.4f;


const ComputerPrice* PriceOf(const GameObject* pad) { return pad ? pad->GetComponent<ComputerPrice>() : nullptr; }
int FullPrice(const GameObject* pad) { return PriceOf(pad) ? PriceOf(pad)->computerPrice : 0; }

// A pad's child 0 is the label with what is left to pay.
void ShowPrice(const GameObject* pad, int price) { ComputerPrice::ShowOwedOn(pad, price); }

// A pad coming on offer shows what is still owed on it (its full price when
// nothing was paid yet) and bounces up to its size.
void OfferPad(GameObject* pad, float scale, std::string_view priceKey) {
    if (!pad) return;
    scene::Show(pad);
    const int owed = Prefs::GetInt(priceKey);
    if (const ComputerPrice* price = PriceOf(pad)) ShowPrice(pad, owed != 0 ? owed : price->computerPrice);
    Tween::Scale(pad->transform, scale, kPopInSeconds).SetEase(Ease::OutBounce);
}

}  // namespace

// A purchase left half paid shows what is still owed; an untouched pad its
// full price.
void Controller_Player::ShowPadPrices(const std::vector<Ref<GameObject>>& computerPads,
                                      const std::vector<Ref<GameObject>>& landPads) {
    const GameObject* computerPad = scene::At(computerPads, Prefs::GetInt(keys::ComputerCount));
    if (const ComputerPrice* price = PriceOf(computerPad)) computerBuyPrice = price->computerPrice;
    const int computerOwed = Prefs::GetInt(keys::ComputerBuyPrice);
    if (computerOwed != 0)
        ShowPrice(computerPad, computerOwed);
    else if (PriceOf(computerPad))
        ShowPrice(computerPad, computerBuyPrice);

    const GameObject* landPad = scene::At(landPads, Prefs::GetInt(keys::LandCount));
    const ComputerPrice* landPrice = PriceOf(landPad);
    if (!landPrice) return;
    landBuyPrice = landPrice->computerPrice;
    const int landOwed = Prefs::GetInt(keys::LandBuyPrice);
    ShowPrice(landPad, landOwed != 0 ? landOwed : landBuyPrice);
}

// ---- The upgrade area ----

void Controller_Player::UpgradeAreaCheck() {
    if (upgradeOnce || Prefs::GetInt(keys::ComputerCount) <= 1) return;
    upgradeOnce = true;
    StartRoutine(UpgradeVisible());
}

// The upgrade area is shown once the player has seen a first customer pay.
// A player who buys two computers before that would otherwise never see it
// this run (and so could buy no staff), so the routine keeps looking.
Routine Controller_Player::UpgradeVisible() {
    for (;;) {
        co_await Wait(3.0f);
        const int stage = Prefs::GetInt(keys::CashierTutorial);
        if (stage == 1) {
            // Another prompt has the camera: this one waits for it to end
            // rather than fly the camera away under it.
            while (CameraHeldByAPrompt()) co_await Wait(0.1f);
            UpgradeAreaPrompt();
            co_return;
        }
        if (stage != 0) co_return;
    }
}

bool Controller_Player::CameraHeldByAPrompt() const {
    const Camera_Follow* follow = Camera_Follow::instance;
    return (follow && follow->isTutorialOn) || PlayerFreezes::Of(*this).Holds(FreezeHolder::Prompt());
}

// The player stops, the camera flies to the upgrade area, which bounces in
// with its text; the camera's place is kept only then, so the return ends
// where it starts and the camera follow brings the camera back to the player.
void Controller_Player::UpgradeAreaPrompt() {
    GameEvents::Of(*this).Prompt("UpgradeArea");
    SetMovementVector();
    Prefs::SetInt(keys::CashierTutorial, 2);
    Tutorial* board = Tutorial::instance;
    GameManager* gm = GameManager::instance;
    GameObject* area = gm ? gm->UpgradeArea.get() : nullptr;
    const Tutorial::Prompt& prompt = Tutorial::kUpgradeAreaPrompt;
    if (!board) {
        scene::ShowAtScale(area, prompt.popInScale);
        return;
    }
    PlayerFreezes::Of(*this).Hold(FreezeHolder::Prompt());
    board->SuspendCameraFollow();
    Ref<Controller_Player> self(this);
    Ref<GameObject> areaRef(area);
    board->FlyCamera(prompt.spot, prompt.out, [self, areaRef, board, &prompt] {
        board->PopIn(areaRef.get(), prompt.popInScale, [self, board, &prompt] {
            if (!self) return;
            self->SetMovementVector();
            board->ShowPromptText((board->*prompt.text).get());
            board->SaveCameraPosition();
            StartRoutine(self->Back());
        });
    });
}

// The land-pad prompt lets the player walk on: it only shows where the land
// is sold.
void Controller_Player::LandPadPrompt() {
    GameEvents::Of(*this).Prompt("LandPad");
    Prefs::SetInt(keys::LandPlusTutorial, 1);
    Tutorial* board = Tutorial::instance;
    const Tutorial::Prompt& prompt = Tutorial::kLandPadPrompt;
    if (!board) {
        if (GameManager* gm = GameManager::instance)
            OfferPad(scene::At(gm->plusLandObject, Prefs::GetInt(keys::LandCount)), prompt.popInScale, keys::LandBuyPrice);
        return;
    }
    board->SuspendCameraFollow();
    board->SaveCameraPosition();
    Ref<Controller_Player> self(this);
    board->FlyCamera(prompt.spot, prompt.out, [self, board, &prompt] {
        GameManager* gm = GameManager::instance;
        GameObject* pad = gm ? scene::At(gm->plusLandObject, Prefs::GetInt(keys::LandCount)) : nullptr;
        if (const ComputerPrice* price = PriceOf(pad)) ShowPrice(pad, price->computerPrice);
        board->PopIn(pad, prompt.popInScale, [self, board, &prompt] {
            if (!self) return;
            board->ShowPromptText((board->*prompt.text).get());
            StartRoutine(self->Back());
        });
    });
}

Routine Controller_Player::Back() {
    co_await Wait(Tutorial::kTextSeconds);
    Tutorial* board = Tutorial::instance;
    if (!board) {
        PlayerFreezes::Of(*this).Release(FreezeHolder::Prompt());
        co_return;
    }
    scene::Hide(board->tutorialText5.get());
    scene::Hide(board->tutorialText6.get());
    scene::Hide(board->tutorialArrow.get());
    // Both of the player's prompts come back by the camera's world position.
    board->FlyCamera(board->temp, Tutorial::kLandPadPrompt.back, [board] { board->ReleasePlayerAndCamera(); });
}

// ---- The drains ----

void Controller_Player::ComputerPadDrain() {
    timer += Time::deltaTime();
    if (timer < kComputerPadWait) return;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (DrainStep(computerBuyPrice, keys::ComputerBuyPrice, keys::ComputerCount, gm->plusComputerObject, false))
        CompleteComputerPurchase();
}

void Controller_Player::LandPadDrain() {
    timer += Time::deltaTime();
    if (!(timer > kLandPadWait)) return;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (DrainStep(landBuyPrice, keys::LandBuyPrice, keys::LandCount, gm->plusLandObject, true)) CompleteLandPurchase();
}

bool Controller_Player::DrainStep(int& remaining, std::string_view priceKey, std::string_view countKey,
                                  const std::vector<Ref<GameObject>>& pads, bool land) {
    const int pad = Prefs::GetInt(countKey);
    const PadDrainStep step = DrainPad(*this, scene::At(pads, pad), remaining, priceKey);
    if (step.paid > 0 && !moneyStart) {
        moneyStart = true;
        StartRoutine(land ? MoneyAnimationFromLand(pad) : MoneyAnimationFromComputer(pad));
    }
    currentScore = step.scoreAfter;
    if (step.paid > 0 && currentScore == 0) moneyStart = false;
    return step.paidUp;
}

// ---- Completed purchases ----

void Controller_Player::CompleteComputerPurchase() {
    GameManager& gm = *GameManager::instance;
    timer = 0;
    buyPC = false;
    moneyStart = false;
    scene::Play(gm.buyComputerAudioSource);
    computerBuyPrice = 0;
    Prefs::SetInt(keys::ComputerBuyPrice, 0);
    const int bought = Prefs::GetInt(keys::ComputerCount);
    gm.PlaceComputer(bought, true);
    Prefs::SetInt(keys::ComputerCount, bought + 1);
    GameEvents::Of(*this).Purchase("Computer " + std::to_string(bought + 1), FullPrice(scene::At(gm.plusComputerObject, bought)), 0);
    if (ComputerManagement* seats = ComputerManagement::instance) {
        seats->SetPcID();
        seats->SystemAvailability();
    }
    OfferComputerPadsAfter(bought + 1);
    // Seat 0 is the tutorial's computer, so the new one is seat bought + 1.
    if (CustomerManager* arrivals = CustomerManager::instance)
        if (CustomerNavmesh* waiting = arrivals->WaitingCustomer.get()) waiting->AssignNewPC(bought + 1, false);
    Money::Of(*this).ShowOnLabel();
}

// Every bought pad goes; the next computer pad comes up, unless area one is
// now full (the land pad is offered instead) or every computer is bought.
void Controller_Player::OfferComputerPadsAfter(int computers) {
    GameManager& gm = *GameManager::instance;
    for (int i = 0; i < computers && i < scene::Count(gm.plusComputerObject); ++i)
        scene::Hide(scene::At(gm.plusComputerObject, i));
    if (computers == gm.areaOneCapacity) {
        if (Prefs::GetInt(keys::LandPlusTutorial) == 0)
            LandPadPrompt();
        else
            OfferPad(scene::At(gm.plusLandObject, Prefs::GetInt(keys::LandCount)), kLandPadScale, keys::LandBuyPrice);
        return;
    }
    OfferPad(scene::At(gm.plusComputerObject, computers), kComputerPadScale, keys::ComputerBuyPrice);
}

void Controller_Player::CompleteLandPurchase() {
    GameManager& gm = *GameManager::instance;
    timer = 0;
    scene::Play(gm.buyLandAudioSource);
    buyLand = false;
    moneyStart = false;
    landBuyPrice = 0;
    Prefs::SetInt(keys::LandBuyPrice, 0);
    const int bought = Prefs::GetInt(keys::LandCount);
    if (bought == 0) scene::Hide(gm.movableWallStatic.get());
    // With every computer already bought there is no pad to offer in the
    // new area: the purchase still completes.
    OfferPad(scene::At(gm.plusComputerObject, Prefs::GetInt(keys::ComputerCount)), kComputerPadScale, keys::ComputerBuyPrice);
    scene::Show(scene::At(gm.LandObject, bought));
    Prefs::SetInt(keys::LandCount, bought + 1);
    GameEvents::Of(*this).Purchase("Land " + std::to_string(bought + 1), FullPrice(scene::At(gm.plusLandObject, bought)), 0);
    OfferLandPadsAfter(bought + 1);
    Money::Of(*this).ShowOnLabel();
}

// The bought land pad goes and the next piece of land, if any, is offered
// on its own pad, as a restart offers it: a player on the old pad would
// otherwise pay for land whose pad is not shown.
void Controller_Player::OfferLandPadsAfter(int bought) {
    GameManager& gm = *GameManager::instance;
    for (int i = 0; i < bought && i < scene::Count(gm.plusLandObject); ++i) scene::Hide(scene::At(gm.plusLandObject, i));
    OfferPad(scene::At(gm.plusLandObject, bought), kLandPadScale, keys::LandBuyPrice);
}

// ---- Banknotes ----

Routine Controller_Player::MoneyAnimationFromComputer(int number) { return MoneyAnimation(number, false); }
Routine Controller_Player::MoneyAnimationFromLand(int number) { return MoneyAnimation(number, true); }

// One banknote every 0.1 s jumps from the player's hands to the pad while the
// pad drains.
Routine Controller_Player::MoneyAnimation(int number, bool land) {
    if (!moneyStart) co_return;
    co_await Wait(0.1f);
    GameManager* gm = GameManager::instance;
    GameObject* note = money3D.get();
    if (gm && note) {
        const Vec3 from = transform().position() + Vec3(0, land ? 1.5f : 1.12f, 0);
        GameObject& copy = gameObject().scene().Instantiate(*note, from, kIdentity, shop.get());
        copy.transform.SetPosition(from);
        copy.transform.SetLocalScale(Vec3(220.0f));
        const GameObject* pad = scene::At(land ? gm->plusLandObject : gm->plusComputerObject, number);
        const Vec3 to = pad ? pad->transform.position() : from;
        Ref<GameObject> flying(&copy);
        Tween::Jump(copy.transform, to, 3.0f, 1, 0.5f).OnComplete([flying] {
            if (GameObject* n = flying.get()) n->scene().Destroy(*n);
        });
    }
    StartRoutine(MoneyAnimation(number, land));
}

}  // namespace lc
