// The first stage a new player plays: the floor money brings up the tutorial
// pad, standing on the pad pays for the tutorial computer, and the purchase
// opens the cafe to its first customer.
#include "state/ComputerPrice.h"
#include "platform/audio/AudioSource.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "state/CustomerArrivals.h"
#include "state/GameEvents.h"
#include "state/GameManager.h"
#include "state/Money.h"
#include "state/PadDrain.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

namespace {

constexpr const char* kTutorialPadTag = "AddTutorialComputer";
constexpr const char* kGroundMoneyTag = "GroundMoney";

bool StageRuns() { return Prefs::GetInt(keys::Tutorial) == 0; }

}  // namespace

void Tutorial::Update() {
    TutorialPadPromptTrigger();
    if (buyPC) {
        timer += Time::deltaTime();
        if (timer > kDrainAfterSeconds && StageRuns()) DrainStep();
    }
}

// Any score of 500 or more brings up the pad, not exactly 500 alone: two
// pieces landing in one frame step from 475 to 525, and a new player must
// never be left without the pad.
void Tutorial::TutorialPadPromptTrigger() {
    if (!StageRuns() || isOnce || Prefs::GetInt(keys::Score) < kPadPromptScore) return;
    isGroundCashDirection = false;
    isOnce = true;
    HoldForPrompt();
    StartRoutine(GoToPlus());
}

// Once the player has stood on the pad for more than 2 s, every frame moves
// up to 10 from the score to the computer until it is paid or the player
// steps off, as on the cafe's own pads.
void Tutorial::DrainStep() {
    const PadDrainStep step = DrainPad(*this, tutorialplus.get(), computerBuyPrice, keys::TutorialComputerBuyPrice);
    if (step.paid > 0 && !moneyStart) {
        moneyStart = true;
        StartRoutine(MoneyAnimationFromComputer());
    }
    currentScore = step.scoreAfter;
    if (step.paid > 0 && currentScore == 0) moneyStart = false;
    if (step.paidUp) CompletePurchase();
}

void Tutorial::CompletePurchase() {
    timer = 0;
    buyPC = false;
    moneyStart = false;
    const GameManager* gm = GameManager::instance;
    if (gm) scene::Play(gm->buyComputerAudioSource);
    computerBuyPrice = 0;
    Prefs::SetInt(keys::TutorialComputerBuyPrice, 0);

    GameObject* computer = tutorialPc.get();
    if (computer) {
        scene::Show(computer);
        Tween::Scale(computer->transform, 0.9f, kPopInSeconds).SetEase(Ease::OutBounce);
        if (gm)
            if (const GameObject* burst = gm->particleBuyComputer.get())
                gameObject().scene().Instantiate(*burst, computer->transform.position() + Vec3(0, 1.5f, 0), kIdentity);
        scene::Show(scene::ChildAt(computer, 0, "tutorial computer's child 0"));
    }
    scene::Hide(tutorialplus.get());
    if (GameObject* next = secondPlus.get()) {
        scene::Show(next);
        Tween::Scale(next->transform, 0.3f, kPopInSeconds).SetEase(Ease::OutBounce);
    }
    ShowSavedScore();
    Prefs::SetInt(keys::Tutorial, 1);
    const auto* paid = tutorialplus ? tutorialplus->GetComponent<ComputerPrice>() : nullptr;
    GameEvents::Of(*this).Purchase("Tutorial computer", paid ? paid->computerPrice : 0, 0);
    if (CustomerArrivals* customers = CustomerArrivals::current) customers->GenerateCustomer();
}

void Tutorial::ShowSavedScore() { Money::Of(*this).ShowOnLabel(); }

void Tutorial::OnTriggerEnter(Collider& other) {
    if (!StageRuns()) return;
    if (other.gameObject().CompareTag(kGroundMoneyTag)) PickUpGroundMoney(other.gameObject());
}

void Tutorial::OnTriggerStay(Collider& other) {
    if (!StageRuns()) return;
    if (other.gameObject().CompareTag(kTutorialPadTag)) StandOnTutorialPad(other.gameObject());
}

void Tutorial::OnTriggerExit(Collider& other) {
    if (!StageRuns()) return;
    if (other.gameObject().CompareTag(kTutorialPadTag)) LeaveTutorialPad();
}

// Every physics step on the pad reads the price still owed and the score
// afresh, so a purchase broken off goes on from where it stopped.
void Tutorial::StandOnTutorialPad(GameObject& pad) {
    if (isEnterForBuyPC || Prefs::GetInt(keys::Score) < 1) return;
    if (const GameManager* gm = GameManager::instance) scene::Play(gm->BuyPositionAudioSource);
    const int saved = Prefs::GetInt(keys::TutorialComputerBuyPrice);
    if (saved != 0) {
        computerBuyPrice = saved;
    } else {
        const auto* price = scene::Part<ComputerPrice>(&pad, "ComputerPrice");
        computerBuyPrice = price ? price->computerPrice : 0;
        Prefs::SetInt(keys::TutorialComputerBuyPrice, computerBuyPrice);
    }
    currentScore = Prefs::GetInt(keys::Score);
    buyPC = true;
}

void Tutorial::LeaveTutorialPad() {
    timer = 0;
    buyPC = false;
    isEnterForBuyPC = false;
    moneyStart = false;
}

}  // namespace lc
