#include "staff/Helper.h"

#include "platform/sceneio/Registry.h"

#include "customers/CustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace lc {

InstanceSlot<Helper> Helper::instance;

namespace {
constexpr const char* kWalk = "Customer1_Walk";
constexpr const char* kIdle = "Customer1_Idle";
}  // namespace

// `customer` is set by code only, when the helper is sent to someone.
void Helper::Describe(Fields<Helper>& f) {
    f.field("agent", &Helper::agent);
    f.field("computerTransform", &Helper::computerTransform);
    f.field("helperTrasformPosition", &Helper::helperTrasformPosition);
    f.field("isHelperDetectTimer", &Helper::isHelperDetectTimer);
    f.field("busy", &Helper::busy);
    f.field("isHelperStartTimer", &Helper::isHelperStartTimer);
    f.field("helperID", &Helper::helperID);
    f.field("Starting", &Helper::Starting);
}
LC_REGISTER_COMPONENT(Helper)

Helper::~Helper() {
    if (instance == this) instance = nullptr;
}

void Helper::Start() {
    instance = this;
    isHelperDetectTimer = false;
    agent = gameObject().GetComponent<NavMeshAgent>();
}

void Helper::OnEnable() { Play(computerTransform ? kWalk : kIdle); }

void Helper::Update() {
    FollowDestination();
    TurnBackWhenStarted();
    IdleOnArrival();
}

void Helper::Play(const char* state) {
    if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play(state);
}

// Set again every frame, so a target that moves is followed.
void Helper::FollowDestination() {
    NavMeshAgent* walker = agent.get();
    if (const GameObject* target = computerTransform.get(); target && walker)
        walker->SetDestination(target->transform.position());
}

// Whoever began the customer's play time, the helper heads home once the
// customer has let it go.
void Helper::TurnBackWhenStarted() {
    const CustomerNavmesh* c = customer.get();
    if (!isHelperDetectTimer || !c || !c->isPlayerDetectForTimer || busy || !Starting) return;
    Play(kWalk);
    computerTransform = helperTrasformPosition;
    isHelperDetectTimer = false;
}

void Helper::IdleOnArrival() {
    const NavMeshAgent* walker = agent.get();
    if (!walker || walker->pathPending() || walker->remainingDistance() > walker->stoppingDistance) return;
    if (!walker->hasPath() || walker->velocity() == Vec3(0.0f)) Play(kIdle);
}

void Helper::OnTriggerEnter(Collider& other) { StartCustomerTimer(other); }

void Helper::SendTo(CustomerNavmesh& c, GameObject& spot) {
    busy = true;
    Play(kWalk);
    customer = &c;
    computerTransform = &spot;
    isHelperDetectTimer = true;
    c.HelperOnTheWay(*this, helperID);
    Starting = true;
}

void Helper::PlayStartTakenByPlayer() {
    if (!isHelperStartTimer) busy = false;
}

void Helper::PlayStartDone() {
    busy = false;
    isHelperStartTimer = false;
}

// A helper sent to a customer it already touches (walking back past that
// seat, or standing at a post beside it) gets no new contact to begin: the
// continuing one counts too, or it would stand there busy for ever.
void Helper::OnTriggerStay(Collider& other) { StartCustomerTimer(other); }

void Helper::StartCustomerTimer(Collider& other) {
    if (!other.gameObject().CompareTag("Customer")) return;
    CustomerNavmesh* c = other.gameObject().GetComponent<CustomerNavmesh>();
    if (!c || c->helperID != helperID || !c->customerCashierTable || c->isPlayerDetectForTimer) return;
    Play(kIdle);
    computerTransform = &gameObject();
    c->HelperStartTimer();
    isHelperDetectTimer = true;
    busy = true;
    if (NavMeshAgent* walker = c->agent.get()) {
        walker->height = 0.0f;
        walker->radius = 0.0f;
    }
}

}  // namespace lc
