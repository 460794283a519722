#include <string>

#include "customers/CashCollectFromCustomer.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/LogService.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"
#include "presentation/CoinCollector.h"
#include "state/GameEvents.h"
#include "state/GameManager.h"
#include "state/Money.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"

namespace lc {

namespace {

// Keeps a flag up for as long as a routine lives, however it ends.
class WhileRunning {
public:
    explicit WhileRunning(bool& flag) : flag_(flag) { flag_ = true; }
    ~WhileRunning() { flag_ = false; }
    WhileRunning(const WhileRunning&) = delete;
    WhileRunning& operator=(const WhileRunning&) = delete;

private:
    bool& flag_;
};

}  // namespace

// ---- The cash pile ----

// Every bundle on the pile turns into a coin that flies to the counter, and
// the score label counts up to the new total.
Routine Controller_Player::CollectCash() {
    Ref<GameManager> gm(GameManager::instance);
    GameObject* pile = gm ? gm->cashJathhoParent.get() : nullptr;
    if (!pile) co_return;
    Ref<GameObject> pileRef(pile);
    const int TotalCashPos = static_cast<int>(pile->childCount());
    int bundles = 0;
    for (int i = TotalCashPos - 1; i >= 0; --i) {
        if (!pile->GetChild(static_cast<std::size_t>(i))->activeSelf()) continue;
        ++bundles;
        Log::Info(std::to_string(bundles));
    }
    const float waiting = static_cast<float>(bundles) * 0.03f + 0.06f;
    co_await Wait(0.02f);

    if (!gm || !(pile = pileRef.get())) co_return;
    if (pile->childCount() > 0 && pile->GetChild(0)->activeSelf()) scene::Play(gm->CoinMoveTo2DAudioSource);
    for (int i = TotalCashPos - 1; i >= 0; --i) {
        if (!gm || !(pile = pileRef.get()) || static_cast<std::size_t>(i) >= pile->childCount()) co_return;
        GameObject* place = pile->GetChild(static_cast<std::size_t>(i));
        if (!place->activeSelf()) continue;
        scene::Hide(place);
        LaunchScreenCoin(*gm, place->transform.position());
        co_await Wait(0.03f);
    }
    if (!gm) co_return;
    LadduCount = gm->scoreCounter;
    gm->scoreCounter = 0;
    GameEvents::Of(*this).CashPileCollected(LadduCount);
    StartCountUp(LadduCount, waiting);
    Money::Of(*this).ShowOnLabel();
}

void Controller_Player::LaunchScreenCoin(const GameManager& gm, const Vec3& from) {
    const GameObject* coinTemplate = gm.cash2D.get();
    if (!coinTemplate) return;
    GameObject& coin = gameObject().scene().Instantiate(*coinTemplate, from, kIdentity, gm.cash2DParent.get());
    coin.transform.SetLocalScale(Vec3(1.0f));
    if (const Camera* camera = Camera::main()) {
        const Vec3 screen = camera->WorldToScreenPoint(from);
        coin.transform.SetPosition(Vec3(screen.x, screen.y, 0.0f));
    }
    if (auto* flight = coin.GetComponent<CoinCollector>())
        if (GameObject* counter = gm.cashDestinationPos.get()) flight->CoinInPanel = Ref<Transform>(&counter->transform);
}

// The label counts up to the new total; the pile's worth joins the saved
// score when the count-up ends, added to the score as it stands then, so a
// payment, a pad step or a purchase made during the count-up is kept, and a
// second collection adds its own pile on top. An empty pile saves nothing.
void Controller_Player::StartCountUp(int amount, float seconds) {
    ++countUpsRunning;
    AddScore = true;
    Templaddus = Money::Of(*this).OnLabel();
    Ref<Controller_Player> self(this);
    Tween::Int(gameObject(), 0, amount, seconds,
               [self, shown = 0](int value) mutable {
                   if (!self) return;
                   Money::Of(*self).CountOnLabel(value - shown);
                   shown = value;
               })
        .OnComplete([self, amount] {
            if (self) self->FinishCountUp(amount);
        });
}

void Controller_Player::FinishCountUp(int amount) {
    Money& money = Money::Of(*this);
    money.CountOnLabel(-amount);
    money.Earn(*this, amount, MoneyReason::Change("cash pile count-up"));
    if (--countUpsRunning == 0) AddScore = false;
    Templaddus = money.OnLabel();
}

void Controller_Player::ShowCountUp() {
    Money& money = Money::Of(*this);
    Templaddus = money.OnLabel();
    money.ShowOnLabel();
}

// ---- Serving at the desk ----

// One pass over the pay slots every 0.25 s for as long as the player serves
// at the desk; each customer served holds the pass for another 0.5 s. Who
// serves is asked again before every customer: a cashier bought meanwhile,
// or the player walking off, ends the player's service at once.
Routine Controller_Player::CollectCashFromCustomer() {
    WhileRunning running(deskServiceRunning);
    while (ServesAtTheDesk()) {
        Log::Error("uuuuuuuuuuuuuuuu....");
        const CustomerManager* arrivals = cm.get();
        const int slots = arrivals ? scene::Count(arrivals->cashCollectPositions) : 0;
        for (int i = 0; i < slots; ++i) {
            const GameManager* gm = GameManager::instance;
            if (!gm || !scene::At(gm->cashCollectCustomers, i)) continue;
            co_await Wait(0.25f);
            if (ServeSlot(i)) co_await Wait(0.5f);
        }
        co_await Wait(0.25f);
    }
}

bool Controller_Player::ServesAtTheDesk() const { return AvailableForCash && Prefs::GetInt(keys::AutoCashier) == 0; }

bool Controller_Player::ServeSlot(int slot) {
    GameManager* gm = GameManager::instance;
    CustomerManager* arrivals = cm.get();
    if (!gm || !arrivals || !ServesAtTheDesk()) return false;
    GameObject* customerObject = scene::At(gm->cashCollectCustomers, slot);
    CustomerNavmesh* customer = customerObject ? customerObject->GetComponent<CustomerNavmesh>() : nullptr;
    if (!customer) return false;
    auto* place = scene::Part<CashCollectFromCustomer>(scene::At(arrivals->cashCollectPositions, slot), "pay slot");
    if (!place || !place->isPositionOccupied || !customer->ReachCashTable) return false;
    return customer->ServeAtDesk(DeskServer::Player);
}

}  // namespace lc
