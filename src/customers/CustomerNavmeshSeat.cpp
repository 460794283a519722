// A customer's way to a seat: the first-frame choice of a seat (or the
// waiting spot), the arrival at a place, the turn to the computer, and the
// seat handed to the waiting customer.
#include "customers/AssignCustomerNavmesh.h"
#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/log/Assert.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"

namespace lc {

namespace {
constexpr std::size_t kStartPrompt = 5;
}

void CustomerNavmesh::Start() {
    if (!DecideToStay()) return;
    isDetectOtherCustomer = false;
    cashCollect = false;
    instance = this;
    customerCashierTable = false;
    CustomerManager* arrivals = custm.get();
    customerCashierTablePos = arrivals->customerCashierTablePos;
    customerDestroyPos = arrivals->customerDestroyPos;
    PlayerAnimator = gameObject().GetComponent<Animator>();
    agent = gameObject().GetComponent<NavMeshAgent>();
    SetBlend(1.0f);
    TakeLowestFreeSeat();
    if (!reservedForPC) WaitForASeat();
}

// The cafe is full when every seat is reserved and someone already waits:
// then the newcomer turns round at once. It was counted as it came in, and
// gives that count back, or the desk would let one customer fewer in for the
// rest of the run.
bool CustomerNavmesh::DecideToStay() {
    cm = ComputerManagement::instance;
    custm = CustomerManager::instance;
    ComputerManagement* seats = cm.get();
    CustomerManager* arrivals = custm.get();
    if (!seats || !arrivals) {
        scene::ReportMissingPart(gameObject(), "seat manager or arrivals manager to find");
        gameObject().scene().Destroy(gameObject());
        return false;
    }
    bool seatFree = false;
    for (bool reserved : seats->ReservedComputer) seatFree = seatFree || !reserved;
    if (seatFree || !arrivals->WaitingCustomer) {
        DontDestroy = true;
        holdsCount_ = true;
        return true;
    }
    --arrivals->CustomerQueForCash;
    gameObject().scene().Destroy(gameObject());
    return false;
}

void CustomerNavmesh::TakeLowestFreeSeat() {
    ComputerManagement& seats = *cm.get();
    for (std::size_t i = 0; i < seats.ReservedComputer.size(); ++i) {
        if (seats.ReservedComputer[i]) continue;
        seats.ReservedComputer[i] = true;
        computerTransform = scene::At(seats.PcPos, static_cast<int>(i));
        if (!computerTransform) scene::ReportMissingPart(seats.gameObject(), "seat spot (PcPos) for every computer");
        comp = scene::Part<Computer>(seats.gameObject().GetChild(i), "Computer");
        reservedForPC = true;
        holdsSeat_ = true;
        return;
    }
}

void CustomerNavmesh::WaitForASeat() {
    isWaiting = true;
    custm->WaitingCustomer = this;
    computerTransform = custm->endCustomerPos;
}

void CustomerNavmesh::AssignNewPC(int i, bool /*generate*/) {
    pcTimer = 0;
    cashCollect = false;
    isWaiting = false;
    ComputerManagement* seats = cm.get();
    // Callers hand over a seat they have just freed or created.
    LC_ASSERT(seats && i >= 0 && static_cast<std::size_t>(i) < seats->ReservedComputer.size(),
              "AssignNewPC with a seat the seat table does not have");
    if (seats && i >= 0 && static_cast<std::size_t>(i) < seats->ReservedComputer.size())
        seats->ReservedComputer[static_cast<std::size_t>(i)] = true;
    NeedAnimChange = false;
    customerCashierTable = false;
    if (seats) {
        computerTransform = scene::At(seats->PcPos, i);
        comp = scene::Part<Computer>(seats->gameObject().GetChild(static_cast<std::size_t>(i)), "Computer");
    }
    reservedForPC = true;
    holdsSeat_ = true;
    BlendChange(0.0f, 1.0f);
    if (CustomerManager* arrivals = custm.get()) arrivals->WaitingCustomer = nullptr;
}

void CustomerNavmesh::changeAnim() {
    CustomerManager* arrivals = custm.get();
    if (isWaiting) {
        if (arrivals && !arrivals->WaitingCustomer) arrivals->WaitingCustomer = this;
    } else {
        customerCashierTable = true;
    }
    const GameObject* place = computerTransform.get();
    if (arrivals && arrivals->WaitingCustomer && place) TurnTo(*place);
    BlendChange(1.0f, 0.0f);
    // Sits down at its computer; it stands up when its play time ends.
    if (Animator* animator = PlayerAnimator.get(); animator && comp && !isWaiting && !cashCollect)
        animator->SetFloat("Sit", 1.0f);
    if (comp && !cashCollect && place) {
        Ref<CustomerNavmesh> self(this);
        Tween::Rotate(transform(), place->transform.rotation(), 0.5f).OnComplete([self] {
            if (self) self->SeatTurnEnd();
        });
    }
    if (cashCollect) DeskArrival();
}

void CustomerNavmesh::TurnTo(const GameObject& place) { Tween::Rotate(transform(), place.transform.rotation(), 0.5f); }

// A play time started while the customer was still turning (the player ran
// into it as it arrived) has already hidden the start prompt for good:
// showing it now would leave a "touch me" hand over a customer at play.
void CustomerNavmesh::SeatTurnEnd() {
    if (const GameObject* place = computerTransform.get())
        if (auto* link = scene::Part<AssignCustomerNavmesh>(place, "AssignCustomerNavmesh"))
            link->customerNavmesh = this;
    const bool firstCustomer = Prefs::GetInt(keys::FirstCustomerTutorial) == 0;
    if (isPlayerDetectForTimer) {
        if (firstCustomer) FirstCustomerPrompt();
        return;
    }
    GameObject* prompt = Child(kStartPrompt, "start prompt");
    if (!prompt) return;
    scene::Show(prompt);
    Tween tween = Tween::Scale(prompt->transform, Vec3(1.0f), 0.1f);
    if (!firstCustomer) return;
    Ref<CustomerNavmesh> self(this);
    tween.OnComplete([self] {
        if (self) self->FirstCustomerPrompt();
    });
}

}  // namespace lc

namespace lc {

void CustomerNavmesh::ReleaseSeat() {
    holdsSeat_ = false;
    ComputerManagement* seats = cm.get();
    const Computer* pc = comp.get();
    if (!seats || !pc) return;
    const int seat = pc->ComId - 1;
    if (seat >= 0 && static_cast<std::size_t>(seat) < seats->ReservedComputer.size())
        seats->ReservedComputer[static_cast<std::size_t>(seat)] = false;
}

// The freed seat goes straight to the customer at the waiting spot: it is
// never free in between, so no newcomer can take it first.
void CustomerNavmesh::HandSeatToWaitingCustomer() {
    CustomerManager* arrivals = custm.get();
    const Computer* pc = comp.get();
    if (!arrivals || !pc) return;
    if (CustomerNavmesh* waiting = arrivals->WaitingCustomer.get(); waiting && waiting != this)
        waiting->AssignNewPC(pc->ComId - 1, false);
}

}  // namespace lc
