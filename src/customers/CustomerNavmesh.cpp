#include "customers/CustomerNavmesh.h"

#include "customers/CashCollectFromCustomer.h"
#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "platform/anim/Animator.h"
#include "platform/loop/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sceneio/Registry.h"
#include "platform/tween/Tween.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"

namespace lc {

InstanceSlot<CustomerNavmesh> CustomerNavmesh::instance;

// The template decides the look; everything else a customer holds is worked
// out as it walks through the cafe.
void CustomerNavmesh::Describe(Fields<CustomerNavmesh>& f) {
    f.field("boy", &CustomerNavmesh::boy);
    f.field("girl", &CustomerNavmesh::girl);
}
LC_REGISTER_COMPONENT(CustomerNavmesh)

CustomerNavmesh::~CustomerNavmesh() {
    if (instance == this) instance = nullptr;
}

namespace {
constexpr int kFastPlayScore = 500;  // a score above this makes play times longer
constexpr const char* kBlend = "Blend";
}  // namespace

void CustomerNavmesh::Update() {
    if (!isOnce && !prefs_.store) prefs_.store = &world().services().Get<PrefStore>();
    if (!isOnce && score_.Get(*prefs_.store) > kFastPlayScore) {
        isOnce = true;
        Prefs::SetInt(keys::ReachCoinFast, 1);
    }
    if (SetAnim) SetBlend(AnimValue);
    if (needsPaySlot_) ClaimPaySlot();
    NavMeshAgent* walker = agent.get();
    const GameObject* place = computerTransform.get();
    if (!walker || !place) return;
    walker->SetDestination(place->transform.position());
    // The flag first: a customer whose arrival was handled, one seated for
    // the hour, does not ask its agent again every frame.
    if (!NeedAnimChange && HasArrived()) {
        NeedAnimChange = true;
        changeAnim();
    }
}

bool CustomerNavmesh::HasArrived() const {
    const NavMeshAgent* walker = agent.get();
    if (!walker) return false;
    if (walker->pathPending()) return false;
    if (walker->remainingDistance() > walker->stoppingDistance) return false;
    const Vec3 v = walker->velocity();
    return !walker->hasPath() || (v.x * v.x + v.y * v.y + v.z * v.z) == 0.0f;
}

// ---- Blend ----

void CustomerNavmesh::SetBlend(float value) {
    if (Animator* animator = PlayerAnimator.get()) animator->SetFloat(kBlend, value);
}

void CustomerNavmesh::BlendChange(float from, float to) {
    AnimValue = from;
    SetBlend(from);
    SetAnim = true;
    Ref<CustomerNavmesh> self(this);
    Tween::Float(*this, &CustomerNavmesh::AnimValue, to, 0.5f).OnComplete([self] {
        if (self) self->SetAnim = false;
    });
}

GameObject* CustomerNavmesh::Child(std::size_t index, const char* role) const {
    return scene::ChildAt(&gameObject(), index, role);
}

// ---- Contacts ----

void CustomerNavmesh::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.CompareTag("Player")) PlayerStartTimer();
    if (o.CompareTag("CustomerDestroyPos")) RemoveAtExit();
    if (o.CompareTag("Door")) OpenDoor(o);
}

void CustomerNavmesh::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Door")) CloseDoor(other.gameObject());
}

void CustomerNavmesh::OpenDoor(GameObject& door) {
    Animator* animator = scene::Part<Animator>(&door, "Animator (door)");
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Play("Door");
}

void CustomerNavmesh::CloseDoor(GameObject& door) {
    if (Animator* animator = scene::Part<Animator>(&door, "Animator (door)")) animator->Play("DoorClose");
}

void CustomerNavmesh::RemoveAtExit() {
    if (gameObject().destroyPending()) return;
    GiveBackWhatItHolds();
    customerCashierTable = false;
    pcTimer = 0;
    cashCollect = false;
    gameObject().scene().Destroy(gameObject());
}

// A customer that leaves through the exit volume before it has been served
// (a path that brushes the volume on the way in) would otherwise keep its
// seat reserved and its place in the desk's count for the rest of the run.
void CustomerNavmesh::GiveBackWhatItHolds() {
    if (holdsSeat_) {
        ReleaseSeat();
        HandSeatToWaitingCustomer();
    }
    CustomerManager* arrivals = custm.get();
    if (!arrivals) return;
    if (holdsCount_) {
        holdsCount_ = false;
        arrivals->CountPaid();
    }
    if (holdsPaySlot_) {
        holdsPaySlot_ = false;
        arrivals->FreePaySlot(CashWaitingId, gameObject());
    }
    needsPaySlot_ = false;
    if (arrivals->WaitingCustomer == this) arrivals->WaitingCustomer = nullptr;
}

}  // namespace lc
