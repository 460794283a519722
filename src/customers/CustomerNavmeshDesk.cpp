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
#include "state/GameEvents.h"
#include "state/GameManager.h"
#include "state/Money.h"
#include "state/PlayerCharacter.h"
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
    if (!arrivals || !GameManager::instance) return;
    const int j = arrivals->ClaimPaySlot(gameObject());
    if (j < 0) {
        needsPaySlot_ = true;
        return;
    }
    NeedAnimChange = false;
    CashWaitingId = j;
    computerTransform = arrivals->cashCollectPositions[static_cast<std::size_t>(j)];
    holdsPaySlot_ = true;
    needsPaySlot_ = false;
}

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
    Prefs::SetInt(keys::CashierTutorial, 1);
    TurnAtDesk(&CustomerNavmesh::FirstPaymentPrompt);
}

void CustomerNavmesh::TurnAtDesk(void (CustomerNavmesh::*then)()) {
    Tween turn = Tween::RotateLocal(transform(), kDeskFacing, kDeskTurnSeconds);
    if (!then) return;
    Ref<CustomerNavmesh> self(this);
    turn.OnComplete([self, then] {
        if (self) (self.get()->*then)();
    });
}

void CustomerNavmesh::SendCashToPile() { StartRoutine(AutoCashier()); }

Routine CustomerNavmesh::AutoCashier() {
    co_await Wait(kCashierPause);
    ServeAtDesk(DeskServer::Cashier);
}

GameObject* CustomerNavmesh::CashBundle() {
    if (!bundleFound_) {
        bundleFound_ = true;
        cashBundle_ = Child(kCashBundle, "cash bundle");
    }
    return cashBundle_.get();
}

// Whoever serves, the customer checks out in the same step its bundle leaves
// it: its slot frees and it no longer counts as unpaid. The slot's record
// must still name this customer, so a customer is served once, whoever
// comes first.
bool CustomerNavmesh::ServeAtDesk(DeskServer server) {
    CustomerManager* arrivals = custm ? custm.get() : CustomerManager::instance.get();
    GameManager* game = GameManager::instance;
    if (!arrivals || !game || !arrivals->OnPaySlot(CashWaitingId, gameObject())) return false;
    arrivals->CountPaid();
    arrivals->FreePaySlot(CashWaitingId, gameObject());
    holdsCount_ = false;
    holdsPaySlot_ = false;
    GameObject* bundle = CashBundle();
    if (server == DeskServer::Player) {
        scene::Play(game->coinCollectAudioSource);
        if (bundle) HandCashToCounter(*game, *bundle);
        GetOut();
        return true;
    }
    const int worth = pcTimer * kPayPerPlaySecond;
    GameObject* pile = game->cashJathhoParent.get();
    if (!pile || pile->childCount() == 0) {
        scene::ReportMissingPart(game->gameObject(), "cashJathhoParent (cash pile) with its places");
        GetOut();
        return true;
    }
    StackCashOnPile(*game, bundle, *pile, worth, server == DeskServer::CashierJustBought || !bundle);
    return true;
}

// The bundle jumps to the desk's money point and becomes a coin flying to
// the counter; the customer pays as it walks out.
void CustomerNavmesh::HandCashToCounter(const GameManager& game, GameObject& bundle) {
    const PlayerCharacter* player = PlayerCharacter::current;
    bundle.SetParent(player ? player->CashInFlightParent() : nullptr);
    Tween::Scale(bundle.transform, kBundleInFlightScale, 0.1f);
    const GameObject* point = game.moneyCollectPosition.get();
    const Vec3 to = point ? point->transform.position() : bundle.transform.position();
    Ref<GameObject> flying(&bundle);
    Tween::Jump(bundle.transform, to, kFlightArc, 1, kFlightSeconds).OnComplete([flying] {
        if (GameObject* b = flying.get()) b->scene().Destroy(*b);
        if (GameManager* manager = GameManager::instance) manager->CoinDestinationPlay();
    });
}

// The bundle flies onto the first empty place of the pile (the last place
// grows in worth once the pile is full). At its own pace the cashier puts
// the worth there as the bundle lands and the customer waits for it; a
// cashier just bought, serving everyone at once, puts each worth there at
// once, so every bundle takes a place of its own. A worth reaches the pile
// whatever becomes of the customer meanwhile.
void CustomerNavmesh::StackCashOnPile(GameManager& game, GameObject* bundle, GameObject& pile, int worth, bool atOnce) {
    const std::size_t places = pile.childCount();
    std::size_t target = places - 1;
    for (std::size_t i = 0; i < places; ++i) {
        if (!pile.GetChild(i)->activeSelf()) {
            scene::Play(game.coinCollectAudioSource);
            target = i;
            break;
        }
    }
    const int k = static_cast<int>(target);
    if (atOnce) {
        PayIntoPile(game, k, worth);
        GetOut();
    }
    if (!bundle) return;
    const PlayerCharacter* player = PlayerCharacter::current;
    bundle->SetParent(player ? player->CashInFlightParent() : nullptr, true);
    Tween::Scale(bundle->transform, Vec3(kBundleInFlightScale), 0.1f);
    const GameObject& place = *pile.GetChild(target);
    Tween::Rotate(bundle->transform, place.transform.rotation(), kFlightSeconds);
    Ref<GameObject> flying(bundle);
    Tween landing = Tween::Jump(bundle->transform, place.transform.position(), kFlightArc, 1, kFlightSeconds);
    if (atOnce) {
        landing.OnComplete([flying] {
            if (GameObject* b = flying.get()) b->scene().Destroy(*b);
        });
        return;
    }
    Ref<CustomerNavmesh> self(this);
    landing.OnComplete([self, flying, k, worth] {
        if (GameManager* manager = GameManager::instance) PayIntoPile(*manager, k, worth);
        if (GameObject* b = flying.get()) b->scene().Destroy(*b);
        if (self) self->GetOut();
    });
}

void CustomerNavmesh::PayIntoPile(GameManager& game, int place, int worth) {
    game.scoreCounter += worth;
    GameEvents::Of(game).Payment(worth, 0);
    if (GameObject* pile = game.cashJathhoParent.get())
        scene::Show(scene::ChildAt(pile, static_cast<std::size_t>(place), "cash pile place"));
}

void CustomerNavmesh::GetOut() {
    if (Animator* animator = PlayerAnimator.get()) animator->Play("Paid");  // a happy hop on the way out
    computerTransform = customerDestroyPos;
    holdsCount_ = false;
    holdsPaySlot_ = false;
    SetBlend(1.0f);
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
    Money& money = Money::Of(*this);
    const bool fast = Prefs::GetInt(keys::ReachCoinFast) != 0 || money.Score() >= kFastPayScore;
    money.Earn(*this, fast ? pcTimer * kPayPerPlaySecond : kBeginnerPayment, MoneyReason::Payment());
}

}  // namespace lc
