// The two one-time prompts that customers raise on a fresh install: the
// first customer to sit down, and the first to reach the desk.
#include "customers/CustomerNavmesh.h"
#include "platform/physics/BoxCollider.h"
#include "state/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

namespace {
const Vec3 kFirstCustomerSpot{-19.64f, 9.3f, -6.7f};
const Vec3 kFirstPaymentSpot{-7.01f, 5.69f, -7.5f};
constexpr float kFlightSeconds = 1.0f;
constexpr float kTextSeconds = 3.0f;
constexpr float kPopInSeconds = 0.4f;
constexpr float kDeskMarkerScale = 1.6f;

void StopPlayerAndCamera() {
    if (Controller_Player* player = Controller_Player::instance) {
        player->SetMovementVector();
        player->isMovement = true;
    }
    if (Camera_Follow* follow = Camera_Follow::instance) follow->isTutorialOn = true;
}

// Runs on the board, which lasts the whole game: the customer that raised
// the prompt may be served and gone before the camera is back.
Routine BackTOPosition(Ref<Tutorial> board) {
    co_await Wait(kTextSeconds);
    Tutorial* t = board.get();
    if (!t) co_return;
    scene::Hide(t->tutorialArrow.get());
    if (GameObject* text = t->tutorialText3.get(); text && text->activeSelf()) scene::Hide(text);
    if (GameObject* text = t->tutorialText4.get(); text && text->activeSelf()) scene::Hide(text);
    Camera* camera = Camera::main();
    if (!camera) co_return;
    Tween::MoveLocal(camera->transform(), t->temp, kFlightSeconds).OnComplete([] {
        if (Controller_Player* player = Controller_Player::instance) player->isMovement = false;
        if (Camera_Follow* follow = Camera_Follow::instance) follow->isTutorialOn = false;
    });
}

void StartReturn(Tutorial& board) { StartRoutine(board.gameObject(), BackTOPosition(Ref<Tutorial>(&board))); }
}  // namespace

void CustomerNavmesh::FirstCustomerPrompt() {
    Prefs::SetInt(keys::FirstCustomerTutorial, 1);
    StopPlayerAndCamera();
    Tutorial* board = Tutorial::instance;
    Camera* camera = Camera::main();
    if (!board || !camera) return;
    board->temp = camera->transform().position();
    Ref<Tutorial> keep(board);
    Tween::MoveLocal(camera->transform(), kFirstCustomerSpot, kFlightSeconds).OnComplete([keep] {
        Tutorial* t = keep.get();
        if (!t) return;
        scene::Show(t->tutorialText3.get());
        scene::Show(t->tutorialArrow.get());
        StartReturn(*t);
    });
}

void CustomerNavmesh::FirstPaymentPrompt() {
    StopPlayerAndCamera();
    Tutorial* board = Tutorial::instance;
    Camera* camera = Camera::main();
    if (!board || !camera) return;
    board->temp = camera->transform().position();
    Ref<Tutorial> keep(board);
    Tween::MoveLocal(camera->transform(), kFirstPaymentSpot, kFlightSeconds).OnComplete([keep] {
        Tutorial* t = keep.get();
        if (!t) return;
        if (auto* box = scene::Part<BoxCollider>(t->tutorialCashCollider.get(), "BoxCollider (desk)"))
            box->SetEnabled(true);
        GameObject* marker = t->tutorialCashRoundObject.get();
        auto popped = [keep] {
            Tutorial* b = keep.get();
            if (!b) return;
            scene::Show(b->tutorialArrow.get());
            scene::Show(b->tutorialText4.get());
            StartReturn(*b);
        };
        if (!marker) {
            popped();
            return;
        }
        Tween::Scale(marker->transform, Vec3(kDeskMarkerScale), kPopInSeconds).SetEase(Ease::OutBounce).OnComplete(popped);
    });
}

}  // namespace lc
