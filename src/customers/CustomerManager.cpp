#include "customers/CustomerManager.h"

#include "customers/CashCollectFromCustomer.h"
#include "customers/CustomerNavmesh.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/RandomService.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sceneio/Registry.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"

namespace lc {

InstanceSlot<CustomerManager> CustomerManager::instance;

void CustomerManager::Describe(Fields<CustomerManager>& f) {
    f.field("customers", &CustomerManager::customers);
    f.field("parentObj", &CustomerManager::parentObj);
    f.field("startCustomerPos", &CustomerManager::startCustomerPos);
    f.field("endCustomerPos", &CustomerManager::endCustomerPos);
    f.field("customerCashierTablePos", &CustomerManager::customerCashierTablePos);
    f.field("customerDestroyPos", &CustomerManager::customerDestroyPos);
    f.field("cashCollectPositions", &CustomerManager::cashCollectPositions);
    f.operation("GenerateCustomer", &CustomerManager::GenerateCustomer);
    f.operation("StartGenerate", &CustomerManager::StartGenerate);
}
LC_REGISTER_COMPONENT(CustomerManager)

CustomerManager::~CustomerManager() {
    if (instance == this) instance = nullptr;
}

// Set as soon as the manager exists, so that every customer and the player
// find it from their own first frame on.
void CustomerManager::Awake() {
    instance = this;
    current = this;
}

namespace {

// The busy full cafe holds up to 18 customers at once (ten playing, three
// paying, one waiting and some on their way in or out); either kind may be
// all of them.
constexpr std::size_t kMostCustomersOfAKind = 20;

}  // namespace

void CustomerManager::Start() {
    // Their storage is set aside now, so that a new peak of customers late in
    // a long session takes no memory from the heap in the middle of play.
    for (const Ref<GameObject>& kind : customers)
        if (const GameObject* original = kind.get()) gameObject().scene().KeepRoomFor(*original, kMostCustomersOfAKind, parentObj.get());
    StartGenerate();
}

void CustomerManager::StartGenerate() { StartRoutine(GenerateCustomerRandom()); }

// One routine that loops keeps the rhythm of a chain of fresh links (draw,
// wait, try) without making a new routine every few seconds.
Routine CustomerManager::GenerateCustomerRandom() {
    for (;;) {
        const int seconds = Random::Range(1, 4);
        co_await Wait(static_cast<float>(seconds));
        GenerateCustomer();
    }
}

void CustomerManager::GenerateCustomer() {
    if (!MayLetSomeoneIn()) return;
    LetCustomerIn();
}

bool CustomerManager::MayLetSomeoneIn() const {
    if (Prefs::GetInt(keys::Tutorial) != 1) return false;
    if (Prefs::GetInt(keys::AutoCashier) == 0) {
        if (CustomerQueForCash >= scene::Count(cashCollectPositions)) return false;
    } else if (Prefs::GetInt(keys::AutoCashier) != 1) {
        return false;
    }
    return !WaitingCustomer;
}

void CustomerManager::LetCustomerIn() {
    const GameObject* entrance = startCustomerPos.get();
    if (customers.empty() || !entrance) {
        scene::ReportMissingPart(gameObject(), customers.empty() ? "customer templates" : "startCustomerPos");
        return;
    }
    CountUnpaid();
    const int pick = Random::Range(0, static_cast<int>(customers.size()));
    const GameObject* original = customers[static_cast<std::size_t>(pick)].get();
    if (!original) {
        scene::ReportMissingPart(gameObject(), "customer template");
        CountPaid();
        return;
    }
    GameObject& customer = gameObject().scene().Instantiate(*original, entrance->transform.position(),
                                                             entrance->transform.rotation(), parentObj.get());
    customer.transform.SetLocalScale(original->transform.localScale());
}

CashCollectFromCustomer* CustomerManager::PaySlot(int j) const {
    return scene::Part<CashCollectFromCustomer>(scene::At(cashCollectPositions, j), "CashCollectFromCustomer");
}

int CustomerManager::ClaimPaySlot(GameObject& customer) {
    GameManager* game = GameManager::instance;
    const int slots = scene::Count(cashCollectPositions);
    for (int j = 0; j < slots; ++j) {
        CashCollectFromCustomer* slot = PaySlot(j);
        if (!slot || slot->isPositionOccupied) continue;
        if (game && static_cast<std::size_t>(j) < game->cashCollectCustomers.size())
            game->cashCollectCustomers[static_cast<std::size_t>(j)] = &customer;
        slot->isPositionOccupied = true;
        return j;
    }
    return -1;
}

void CustomerManager::FreePaySlot(int j, const GameObject& customer) {
    if (CashCollectFromCustomer* slot = PaySlot(j)) slot->isPositionOccupied = false;
    if (GameManager* game = GameManager::instance; game && OnPaySlot(j, customer))
        game->cashCollectCustomers[static_cast<std::size_t>(j)] = nullptr;
}

bool CustomerManager::OnPaySlot(int j, const GameObject& customer) const {
    const GameManager* game = GameManager::instance;
    return game && scene::At(game->cashCollectCustomers, j) == &customer;
}

void CustomerManager::CashierServesEveryoneWaiting() {
    GameManager* game = GameManager::instance;
    if (!game) return;
    for (int k = 0; k < scene::Count(game->cashCollectCustomers); ++k)
        if (GameObject* waiting = scene::At(game->cashCollectCustomers, k))
            if (auto* customer = waiting->GetComponent<CustomerNavmesh>()) customer->ServeAtDesk(DeskServer::CashierJustBought);
}

}  // namespace lc
