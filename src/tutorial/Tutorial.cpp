#include "tutorial/Tutorial.h"

#include "state/ComputerPrice.h"
#include "platform/physics/BoxCollider.h"
#include "state/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/routine/Routine.h"
#include "platform/sceneio/Registry.h"
#include "state/Money.h"
#include "state/PlayerFreezes.h"
#include "state/SceneHelpers.h"

namespace lc {

InstanceSlot<Tutorial> Tutorial::instance;

// The scene places the board's objects; its flags, counters and the saved
// camera position start empty at every start of the game.
void Tutorial::Describe(Fields<Tutorial>& f) {
    f.field("tutorialPc", &Tutorial::tutorialPc);
    f.field("tutorialplus", &Tutorial::tutorialplus);
    f.field("secondPlus", &Tutorial::secondPlus);
    f.field("groundCash", &Tutorial::groundCash);
    f.field("computerParent", &Tutorial::computerParent);
    f.field("tutorialArrow", &Tutorial::tutorialArrow);
    f.field("tutorialCashCollider", &Tutorial::tutorialCashCollider);
    f.field("tutorialCashRoundObject", &Tutorial::tutorialCashRoundObject);
    f.field("directionArrow", &Tutorial::directionArrow);
    f.field("tutorialText1", &Tutorial::tutorialText1);
    f.field("tutorialText2", &Tutorial::tutorialText2);
    f.field("tutorialText3", &Tutorial::tutorialText3);
    f.field("tutorialText4", &Tutorial::tutorialText4);
    f.field("tutorialText5", &Tutorial::tutorialText5);
    f.field("tutorialText6", &Tutorial::tutorialText6);
}
LC_REGISTER_COMPONENT(Tutorial)

Tutorial::~Tutorial() {
    if (instance == this) instance = nullptr;
}

// The board goes up after the restore, the seats and the player have started,
// so every prompt and tutorial step that follows can reach it.
void Tutorial::Start() {
    instance = this;
    // The arrow leads the way until the player has once reached the desk.
    scene::SetShown(directionArrow.get(), Prefs::GetInt(keys::CashierDirection) == 0);
    if (Prefs::GetInt(keys::Tutorial) == 0) StartNewStage();
    buyPC = false;
    isEnterForBuyPC = false;
    const int stage = Prefs::GetInt(keys::Tutorial);
    if (stage == 1)
        ShowFinishedStage();
    else if (stage == 0)
        HideStageToCome();
    ShowTutorialPadPrice();
    RestoreDesk();
}

// A first stage left unfinished starts over: the floor money is whole again,
// so the score and the price go back to where a new player finds them.
void Tutorial::StartNewStage() {
    Money::Of(*this).StartOver();
    Prefs::SetInt(keys::TutorialComputerBuyPrice, kStartingPrice);
    // The player's own start-up has just freed it; the ground-cash prompt
    // holds it from the first frame.
    PlayerFreezes::Of(*this).Hold(FreezeHolder::Prompt());
    StartRoutine(GoToCash());
}

void Tutorial::ShowFinishedStage() {
    scene::Show(tutorialPc.get());
    scene::Show(scene::ChildAt(tutorialPc.get(), 0, "tutorial computer's child 0"));
    scene::Hide(tutorialplus.get());
    scene::Hide(groundCash.get());
    // The tutorial computer stands under the same parent: more than one
    // computer there means the next pad has been bought from already.
    const GameObject* computers = computerParent.get();
    if (computers && computers->childCount() > 1)
        scene::Hide(secondPlus.get());
    else
        scene::ShowAtScale(secondPlus.get(), 0.3f);
}

void Tutorial::HideStageToCome() {
    scene::Hide(tutorialPc.get());
    scene::Hide(scene::ChildAt(tutorialPc.get(), 0, "tutorial computer's child 0"));
    scene::Hide(secondPlus.get());
    scene::Show(groundCash.get());
}

void Tutorial::ShowTutorialPadPrice() {
    const auto* price = scene::Part<ComputerPrice>(tutorialplus.get(), "ComputerPrice");
    computerBuyPrice = price ? price->computerPrice : 0;
    const int saved = Prefs::GetInt(keys::TutorialComputerBuyPrice);
    ComputerPrice::ShowOwedOn(tutorialplus.get(), saved != 0 ? saved : computerBuyPrice);
}

// The desk serves only once the first-payment prompt has shown it.
void Tutorial::RestoreDesk() {
    const bool shown = Prefs::GetInt(keys::CashierTutorial) != 0;
    if (auto* desk = scene::Part<BoxCollider>(tutorialCashCollider.get(), "box collider")) desk->SetEnabled(shown);
    if (GameObject* ring = tutorialCashRoundObject.get()) ring->transform.SetLocalScale(Vec3(shown ? 1.6f : 0.0f));
}

}  // namespace lc
