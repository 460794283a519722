// The one-time camera prompts: the player stops, the camera flies to a spot,
// something may pop into view, a text and the pointer show, and the camera
// flies back.
#include "platform/log/LogService.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "presentation/Camera_Follow.h"
#include "state/GameEvents.h"
#include "state/PlayerCharacter.h"
#include "state/PlayerFreezes.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

const Tutorial::Prompt Tutorial::kGroundCashPrompt{
    Vec3(-11.88f, 5.9f, -11.2f), Flight::Local, 1.0f, &Tutorial::tutorialText1, Flight::Local};
const Tutorial::Prompt Tutorial::kTutorialPadPrompt{
    Vec3(-19.3f, 7.4f, -5.9f), Flight::World, 0.3f, &Tutorial::tutorialText2, Flight::World};
const Tutorial::Prompt Tutorial::kFirstCustomerPrompt{
    Vec3(-19.64f, 9.3f, -6.7f), Flight::Local, 0.0f, &Tutorial::tutorialText3, Flight::Local};
const Tutorial::Prompt Tutorial::kFirstPaymentPrompt{
    Vec3(-7.01f, 5.69f, -7.5f), Flight::Local, 1.6f, &Tutorial::tutorialText4, Flight::Local};
const Tutorial::Prompt Tutorial::kUpgradeAreaPrompt{
    Vec3(-17.23f, 6.47f, -2.05f), Flight::World, 1.0f, &Tutorial::tutorialText5, Flight::World};
const Tutorial::Prompt Tutorial::kLandPadPrompt{
    Vec3(-10.54f, 7.18f, -17.63f), Flight::Local, 0.4f, &Tutorial::tutorialText6, Flight::World};

namespace {

// A call kept by a tween of some other object runs only while the board it
// belongs to still lives.
std::function<void()> WhileAlive(Tutorial& board, std::function<void()> call) {
    return [self = Ref<Tutorial>(&board), call = std::move(call)] {
        if (self && call) call();
    };
}

}  // namespace

GameObject* Tutorial::MainCamera() {
    Camera* camera = Camera::main(world());
    return camera ? &camera->gameObject() : nullptr;
}

void Tutorial::HoldForPrompt() {
    StopPlayer();
    SuspendCameraFollow();
    SaveCameraPosition();
}

void Tutorial::StopPlayer() {
    PlayerFreezes::Of(*this).Hold(FreezeHolder::Prompt());
    if (PlayerCharacter* player = PlayerCharacter::current) player->SetMovementVector();
}

void Tutorial::SuspendCameraFollow() {
    if (Camera_Follow* follow = Camera_Follow::instance) follow->isTutorialOn = true;
}

void Tutorial::SaveCameraPosition() {
    if (GameObject* camera = MainCamera()) temp = camera->transform.position();
}

void Tutorial::ReleasePlayerAndCamera() {
    PlayerFreezes::Of(*this).Release(FreezeHolder::Prompt());
    if (Camera_Follow* follow = Camera_Follow::instance) follow->isTutorialOn = false;
}

void Tutorial::FlyCamera(const Vec3& spot, Flight how, std::function<void()> arrived) {
    GameObject* camera = MainCamera();
    if (!camera) {
        // Keep the prompt's timing all the same, so that it still ends and
        // lets the player go.
        Log::Error(gameObject().Path() + ": a prompt found no main camera to fly");
        Tween::Float(gameObject(), 0.0f, 1.0f, kFlightSeconds, [](float) {})
            .OnComplete(WhileAlive(*this, std::move(arrived)));
        return;
    }
    Transform& t = camera->transform;
    Tween flight = how == Flight::Local ? Tween::MoveLocal(t, spot, kFlightSeconds)  //
                                        : Tween::Move(t, spot, kFlightSeconds);
    flight.OnComplete(WhileAlive(*this, std::move(arrived)));
}

void Tutorial::PopIn(GameObject* o, float scale, std::function<void()> shown) {
    if (!o) {
        if (shown) shown();
        return;
    }
    scene::Show(o);
    Tween::Scale(o->transform, scale, kPopInSeconds)
        .SetEase(Ease::OutBounce)
        .OnComplete(WhileAlive(*this, std::move(shown)));
}

void Tutorial::ShowPromptText(GameObject* text) {
    scene::Show(text);
    scene::Show(tutorialArrow.get());
}

void Tutorial::HidePromptText(GameObject* text) {
    scene::Hide(text);
    scene::Hide(tutorialArrow.get());
}

// The ground-cash prompt. The start-up has already stopped the player; the
// camera goes on following for the first second.
Routine Tutorial::GoToCash() {
    co_await Wait(1.0f);
    GameEvents::Of(*this).Prompt("GroundCash");
    SuspendCameraFollow();
    SaveCameraPosition();
    isGroundCashDirection = true;
    PopIn(directionArrow.get(), kGroundCashPrompt.popInScale);
    FlyCamera(kGroundCashPrompt.spot, kGroundCashPrompt.out, [this] {
        ShowPromptText(tutorialText1.get());
        StartRoutine(BackTOPosition());
    });
}

// The tutorial-pad prompt. Its trigger has held the player and the camera
// already: for a second both stand still before the camera leaves.
Routine Tutorial::GoToPlus() {
    isComputerDirection = true;
    co_await Wait(1.0f);
    GameEvents::Of(*this).Prompt("TutorialPad");
    FlyCamera(kTutorialPadPrompt.spot, kTutorialPadPrompt.out, [this] {
        PopIn(tutorialplus.get(), kTutorialPadPrompt.popInScale, [this] {
            ShowPromptText(tutorialText2.get());
            StartRoutine(Back());
        });
    });
}

}  // namespace lc
