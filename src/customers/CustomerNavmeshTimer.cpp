// A seated customer's play time: started by the player running into it or
// by a helper, a 2 s fill of the timer display, then the play itself with
// the computer's screen lit and the marker green; at its end the customer
// stands up with its cash and heads for the desk.
#include "customers/Computer.h"
#include "customers/CustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/RandomService.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "player/Controller_Player.h"
#include "staff/Helper.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"

namespace lc {

namespace {
constexpr std::size_t kCashBundle = 2;
constexpr std::size_t kTimerDisplay = 3;
constexpr std::size_t kStatusMarker = 4;
// CustomerNavmeshSeat.cpp holds the same 5 for the prompt it shows, so the two must change
// together.
constexpr std::size_t kStartPrompt = 5;

constexpr int kStartPulseMs = 30;
constexpr float kSettleSeconds = 0.5f;
constexpr float kFillSeconds = 2.0f;
constexpr int kShortPlaySeconds = 3;
constexpr int kLongPlayFrom = 5, kLongPlayToExclusive = 10;
constexpr float kBundleScale = 400.0f;
constexpr float kBodyHeight = 2.0f, kBodyRadius = 0.4f;

constexpr Color kPlaying{0, 1, 0, 1};
constexpr Color kIdle{1, 1, 1, 1};

// Shrinking to 0 lets the next showing grow the prompt again, as SeatTurnEnd scales it up to 1.
void HidePrompt(GameObject* prompt) {
    if (!prompt) return;
    scene::Hide(prompt);
    Tween::Scale(prompt->transform, Vec3(0.0f), 0.5f);
}
}  // namespace

// The chain runs from here through PlayerSettled, OnClickStartTimer and FillEnded to StopTimer. A
// contact counts only once the customer has arrived, which changeAnim marks in
// customerCashierTable, and while no play time has begun.
void CustomerNavmesh::PlayerStartTimer() {
    if (StartTimer || !customerCashierTable || isPlayerDetectForTimer) return;
    isPlayer = true;
    Controller_Player* player = Controller_Player::instance;
    if (player) {
        // Stays true through the settling and the fill, until FillEnded clears it.
        player->isMovement = true;
        player->SetMovementVector();
    }
    Haptic::Pulse(kStartPulseMs);
    if (GameManager* game = GameManager::instance)
        if (AudioSource* sound = game->startTimerAudioSource.get()) sound->Play();
    HidePrompt(Child(kStartPrompt, "start prompt"));
    // Set before the 0.5 s blend, so further contacts during it return at the guard, and a
    // SeatTurnEnd still to come leaves the prompt hidden.
    isPlayerDetectForTimer = true;
    if (!player) {
        PlayerSettled();
        return;
    }
    // The player stops and settles into the standing pose before the fill.
    Ref<CustomerNavmesh> self(this);
    player->BlendChange(1.0f, 0.0f, kSettleSeconds, [self] {
        if (self) self->PlayerSettled();
    });
}

void CustomerNavmesh::PlayerSettled() {
    // A helper on its way to this customer is free for another one.
    if (Prefs::GetInt(keys::AutoHelper) == 1)
        if (Helper* helper = myHelper.get(); helper && !helper->isHelperStartTimer) helper->busy = false;
    MakeBodiless();
    OnClickStartTimer();
}

// Skips the settling, so play begins after the 2 s fill instead of the player's 2.5 s. Clearing
// isPlayer is what later makes FillEnded release the helper.
void CustomerNavmesh::HelperStartTimer() {
    if (!customerCashierTable || isPlayerDetectForTimer) return;
    isPlayer = false;
    HidePrompt(Child(kStartPrompt, "start prompt"));
    isPlayerDetectForTimer = true;
    MakeBodiless();
    OnClickStartTimer();
}

// While it plays, others walk through it (a customer heading for the seat it
// is about to free, the helper who started it).
void CustomerNavmesh::MakeBodiless() {
    if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    if (NavMeshAgent* walker = agent.get()) {
        walker->height = 0.0f;
        walker->radius = 0.0f;
    }
}

// Puts back the fixed 2.0 and 0.4, not the values MakeBodiless overwrote, so an agent given
// another size comes out of play with these.
void CustomerNavmesh::RestoreBody() {
    if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
    if (NavMeshAgent* walker = agent.get()) {
        walker->height = kBodyHeight;
        walker->radius = kBodyRadius;
    }
}

void CustomerNavmesh::OnClickStartTimer() {
    GameObject* display = Child(kTimerDisplay, "timer display");
    scene::Show(display);
    GameObject* fillHolder = scene::ChildAt(scene::ChildAt(display, 0, "timer ring"), 0, "timer fill");
    Image* fill = scene::Part<Image>(fillHolder, "Image (timer fill)");
    Ref<CustomerNavmesh> self(this);
    auto ended = [self] {
        if (self) self->FillEnded();
    };
    // A missing image must not strand the customer: an empty tween of the same 2 s still ends in
    // FillEnded.
    if (!fill) {
        Tween::Float(gameObject(), 0.0f, 1.0f, kFillSeconds, [](float) {}).OnComplete(ended);
        return;
    }
    Tween::Fill(*fill, &Image::fillAmount, 1.0f, kFillSeconds).OnComplete(ended);
}

void CustomerNavmesh::FillEnded() {
    // Only a helper who started the play is released here; PlayerSettled handles one the player
    // forestalled.
    if (!isPlayer)
        if (Helper* helper = myHelper.get()) {
            helper->busy = false;
            helper->isHelperStartTimer = false;
        }
    if (Controller_Player* player = Controller_Player::instance) player->isMovement = false;
    StartTimer = true;
    scene::Hide(Child(kTimerDisplay, "timer display"));
    if (Computer* pc = comp.get()) scene::Show(pc->Screen.get());
    StartRoutine(StopTimer());
}

Routine CustomerNavmesh::StopTimer() {
    // With ReachCoinFast at 0 the play lasts 3 s, otherwise a whole number from 5 to 9, as the
    // upper end is left out.
    pcTimer = Prefs::GetInt(keys::ReachCoinFast) != 0 ? Random::Range(kLongPlayFrom, kLongPlayToExclusive)
                                                      : kShortPlaySeconds;
    SetMarkerColour(kPlaying);
    co_await Wait(static_cast<float>(pcTimer));
    RestoreBody();
    if (Animator* animator = PlayerAnimator.get()) animator->SetFloat("Sit", 0.0f);
    SetMarkerColour(kIdle);
    if (GameObject* bundle = Child(kCashBundle, "cash bundle")) {
        scene::Show(bundle);
        Tween::Scale(bundle->transform, Vec3(kBundleScale), 0.1f);
    }
    // changeAnim reads this at the next arrival and goes on to DeskArrival instead of sitting the
    // customer down again.
    cashCollect = true;
    if (Computer* pc = comp.get()) scene::Hide(pc->Screen.get());
    ClaimPaySlot();
    // Must come before HandSeatToWaitingCustomer. For ComId 3 this clears entry 2, and the
    // hand-over sets it again through AssignNewPC; the other way round, the release would clear
    // the new owner's mark and a newcomer could take the same computer.
    ReleaseSeat();
    BlendChange(0.0f, 1.0f);
    HandSeatToWaitingCustomer();
}

void CustomerNavmesh::SetMarkerColour(const Color& colour) {
    if (auto* marker = scene::Part<SpriteRenderer>(Child(kStatusMarker, "status marker"), "SpriteRenderer (marker)"))
        marker->color = colour;
}

}  // namespace lc
