// A customer at the cashier desk: the claim of a pay slot when its play time
// ends, the arrival at the slot, the automatic cashier stacking its cash on
// the pile, and the walk out with the payment.
#include "customers/CashCollectFromCustomer.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"
#include "state/GameEvents.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

namespace {
constexpr std::size_t kCashBundle = 2;
const Vec3 kDeskFacing{0.0f, -90.0f, 0.0f};
constexpr float kDeskTurnSeconds = 0.5f;
constexpr float kCashierPause = 0.5f;
constexpr float kBundleInFlightScale = 220.0f;
constexpr float kFlightSeconds = 0.5f;
constexpr float kFlightArc = 2.0f;
// A play time of 20 seconds is worth 200.
constexpr int kPayPerPlaySecond = 10;
constexpr int kBeginnerPayment = 170;
constexpr int kFastPayScore = 500;
}  // namespace

// The lowest free slot, in slot order. With every slot claimed (possible
// once the automatic cashier lets more customers in than the desk has
// slots) the customer stays at its seat and tries again every frame until a
// slot frees, rather than standing there for good.
void CustomerNavmesh::ClaimPaySlot() {
    CustomerManager* arrivals = custm.get();
    GameManager* game = GameManager::instance;
    if (!arrivals || !game) return;
    const int slots = scene::Count(arrivals->cashCollectPositions);
    for (int j = 0; j < slots; ++j) {
        CashCollectFromCustomer* slot = arrivals->PaySlot(j);
        // A position without its slot component is passed over like a claimed one.
        if (!slot || slot->isPositionOccupied) continue;
        // Update handles an arrival only while this is clear. Left set from the seat, it would
        // keep the arrival at the desk from being handled.
        NeedAnimChange = false;
        // The desk's record uses the same index as the slot, but its list may be shorter, so the
        // bound is tested before the write.
        if (static_cast<std::size_t>(j) < game->cashCollectCustomers.size())
            game->cashCollectCustomers[static_cast<std::size_t>(j)] = &gameObject();
        CashWaitingId = j;
        slot->isPositionOccupied = true;
        computerTransform = arrivals->cashCollectPositions[static_cast<std::size_t>(j)];
        holdsPaySlot_ = true;
        needsPaySlot_ = false;
        return;
    }
    needsPaySlot_ = true;
}

// Picks one of three courses after the turn: with the automatic cashier the cash goes to the pile,
// with the payment tutorial already shown the customer just stands there until it is served, and
// otherwise the first payment prompt appears.
void CustomerNavmesh::DeskArrival() {
    ReachCashTable = true;
    if (Prefs::GetInt(keys::AutoCashier) != 0) {
        TurnAtDesk(&CustomerNavmesh::SendCashToPile);
        return;
    }
    if (Prefs::GetInt(keys::CashierTutorial) != 0) {
        TurnAtDesk(nullptr);
        return;
    }
    GameManager* game = GameManager::instance;
    if (!game || !scene::At(game->cashCollectCustomers, 0)) return;
    if (Tutorial* board = Tutorial::instance) {
        board->isComputerDirection = false;
        board->isCashierDirection = true;
    }
    // Noted before the turn starts, so a second customer arriving within that half second takes
    // the plain course and the prompt is not started twice.
    Prefs::SetInt(keys::CashierTutorial, 1);
    TurnAtDesk(&CustomerNavmesh::FirstPaymentPrompt);
}

void CustomerNavmesh::TurnAtDesk(void (CustomerNavmesh::*then)()) {
    Tween turn = Tween::RotateLocal(transform(), kDeskFacing, kDeskTurnSeconds);
    if (!then) return;
    // The customer may be gone before the turn ends. The Ref then reads as empty and the follow-up
    // is dropped.
    Ref<CustomerNavmesh> self(this);
    turn.OnComplete([self, then] {
        if (self) (self.get()->*then)();
    });
}

void CustomerNavmesh::SendCashToPile() { StartRoutine(AutoCashier()); }

// Waits, gives up the place in the count and the pay slot, then sends the bundle flying. The
// payment itself and the walk out follow in PayIntoPile, once the bundle lands.
Routine CustomerNavmesh::AutoCashier() {
    co_await Wait(kCashierPause);
    CustomerManager* arrivals = custm.get();
    if (arrivals) --arrivals->CustomerQueForCash;
    holdsCount_ = false;
    if (CashCollectFromCustomer* slot = arrivals ? arrivals->PaySlot(CashWaitingId) : nullptr)
        slot->isPositionOccupied = false;
    holdsPaySlot_ = false;

    GameObject* bundle = Child(kCashBundle, "cash bundle");
    GameManager* game = GameManager::instance;
    GameObject* pile = game ? game->cashJathhoParent.get() : nullptr;
    if (!bundle || !pile || pile->childCount() == 0) {
        if (!pile && game) scene::ReportMissingPart(game->gameObject(), "cashJathhoParent (cash pile)");
        co_return;
    }
    Controller_Player* player = Controller_Player::instance;
    // Taken out of the customer's children, so that the bundle does not move along with the
    // customer during its flight.
    bundle->SetParent(player ? player->shop.get() : nullptr, true);
    Tween::Scale(bundle->transform, Vec3(kBundleInFlightScale), 0.1f);

    const std::size_t places = pile->childCount();
    // The pile has at least one child here, so this cannot wrap below zero. It stands when no
    // inactive place is found: with ten places all active, the bundle flies to index 9.
    std::size_t target = places - 1;
    for (std::size_t i = 0; i < places; ++i) {
        if (!pile->GetChild(i)->activeSelf()) {
            if (AudioSource* sound = game->coinCollectAudioSource.get()) sound->Play();
            target = i;
            break;
        }
    }
    const GameObject& place = *pile->GetChild(target);
    Tween::Rotate(bundle->transform, place.transform.rotation(), kFlightSeconds);
    Ref<CustomerNavmesh> self(this);
    Ref<GameObject> flying(bundle);
    const int k = static_cast<int>(target);
    Tween::Jump(bundle->transform, place.transform.position(), kFlightArc, 1, kFlightSeconds)
        .OnComplete([self, flying, k] {
            if (self) self->PayIntoPile(k, flying);
        });
}

void CustomerNavmesh::PayIntoPile(int place, const Ref<GameObject>& bundle) {
    GameManager* game = GameManager::instance;
    if (!game) return;
    // The worth waits in scoreCounter for the player to collect. After 20 seconds of play it grows
    // by 200 and the event carries 200 and 0, because the score itself does not change yet.
    game->scoreCounter += pcTimer * kPayPerPlaySecond;
    GameEvents::Of(*this).Payment(pcTimer * kPayPerPlaySecond, 0);
    if (GameObject* pile = game->cashJathhoParent.get())
        scene::Show(pile->GetChild(static_cast<std::size_t>(place)));
    if (GameObject* b = bundle.get()) b->scene().Destroy(*b);
    // With the automatic cashier bought, WalkOutPayment returns at once, so the worth just put on
    // the pile is not also added to the score.
    GetOut();
    if (static_cast<std::size_t>(CashWaitingId) < game->cashCollectCustomers.size())
        game->cashCollectCustomers[static_cast<std::size_t>(CashWaitingId)] = nullptr;
}

void CustomerNavmesh::GetOut() {
    if (Animator* animator = PlayerAnimator.get()) animator->Play("Paid");  // a happy hop on the way out
    computerTransform = customerDestroyPos;
    // GiveBackWhatItHolds acts on these flags at the exit. Left set, they would lower the unpaid
    // count and free the slot a second time for a customer already settled.
    holdsCount_ = false;
    holdsPaySlot_ = false;
    SetBlend(1.0f);
    // Update copies AnimValue into the blend every frame while this is set, and the end of the
    // tween stops the copying.
    SetAnim = true;
    Ref<CustomerNavmesh> self(this);
    Tween::Float(*this, &CustomerNavmesh::AnimValue, 1.0f, 0.5f).OnComplete([self] {
        if (self) self->SetAnim = false;
    });
    WalkOutPayment();
}

// Early customers pay a flat 170 so that a new cafe grows quickly; once the
// score has passed 500 every customer pays for the seconds it played.
void CustomerNavmesh::WalkOutPayment() {
    if (Prefs::GetInt(keys::AutoCashier) != 0) return;
    int score = Prefs::GetInt(keys::Score);
    const int before = score;
    // From a score of 330 the flat payment leads to 500. The next customer, after 20 seconds of
    // play, then pays 200 and brings it to 700. The saved ReachCoinFast note keeps this rate even
    // when the score later drops below 500.
    if (Prefs::GetInt(keys::ReachCoinFast) != 0 || score >= kFastPayScore)
        score += pcTimer * kPayPerPlaySecond;
    else
        score += kBeginnerPayment;
    Prefs::SetInt(keys::Score, score);
    // Both amounts are equal here, since the whole payment reaches the score at once, unlike cash
    // left on the pile.
    GameEvents::Of(*this).Payment(score - before, score - before);
    if (GameManager* game = GameManager::instance)
        if (TextLabel* label = game->score.get()) label->SetText(score);
}

}  // namespace lc
