#include "customers/CustomerNavmesh.h"

#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "state/GameManager.h"

namespace lc {

CustomerNavmesh* CustomerNavmesh::instance = nullptr;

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

void CustomerNavmesh::AssignNewPC(int i, bool /*generate*/) {
    pcTimer = 0;
    cashCollect = false;
    isWaiting = false;
    ComputerManagement* seats = ComputerManagement::instance;
    if (seats && i >= 0 && static_cast<std::size_t>(i) < seats->ReservedComputer.size())
        seats->ReservedComputer[static_cast<std::size_t>(i)] = true;
    NeedAnimChange = false;
    customerCashierTable = false;
    if (seats) {
        if (static_cast<std::size_t>(i) < seats->PcPos.size()) computerTransform = seats->PcPos[static_cast<std::size_t>(i)];
        if (GameObject* computer = seats->gameObject().GetChild(static_cast<std::size_t>(i)))
            comp = computer->GetComponent<Computer>();
    }
    reservedForPC = true;
    BlendChange(0.0f, 1.0f);
    if (CustomerManager* arrivals = CustomerManager::instance) arrivals->WaitingCustomer = nullptr;
}

void CustomerNavmesh::GetOut() {
    computerTransform = customerDestroyPos;
    if (Animator* animator = PlayerAnimator.get()) animator->SetFloat("Blend", 1.0f);
    BlendChange(AnimValue, 1.0f);
    WalkOutPayment();
}

void CustomerNavmesh::BlendChange(float from, float to) {
    AnimValue = from;
    SetAnim = true;
    Ref<CustomerNavmesh> self(this);
    Tween::Float(*this, &CustomerNavmesh::AnimValue, to, 0.5f).OnComplete([self] {
        if (self) self->SetAnim = false;
    });
}

// Without the automatic cashier the customer pays as it leaves: a flat 170
// while the cafe is young, its play time's worth once the score has been
// past 500.
void CustomerNavmesh::WalkOutPayment() {
    if (Prefs::GetInt(keys::AutoCashier) != 0) return;
    const int score = Prefs::GetInt(keys::Score);
    const bool fast = Prefs::GetInt(keys::ReachCoinFast) != 0 || score >= 500;
    const int paid = score + (fast ? pcTimer * 10 : 170);
    Prefs::SetInt(keys::Score, paid);
    if (GameManager* gm = GameManager::instance)
        if (TextLabel* label = gm->score.get()) label->SetText(paid);
}

}  // namespace lc
