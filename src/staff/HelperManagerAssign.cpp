// Matching helpers to customers who sit waiting for their play time.
#include "customers/AssignCustomerNavmesh.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerNavmesh.h"
#include "platform/scene/GameObject.h"
#include "staff/Helper.h"
#include "staff/HelperManager.h"

namespace lc {

void HelperManager::Update() { HelperAssign(); }

// Runs every frame. While the seat at the cursor waits, at most one helper is sent per call and no
// other seat is looked at; otherwise one pass over the seats can send several helpers.
void HelperManager::HelperAssign() {
    const ComputerManagement* seats = ComputerManagement::instance;
    if (!seats) return;
    if (SeatWaiting(x)) {
        // The cursor's seat waits for the next free helper, whoever else waits.
        if (Helper* h = FirstFreeHelper()) {
            Send(*h, x);
            // Moved only after a helper was really sent, so a seat that found none free stays
            // first in line.
            x = SeatAfter(x);
        }
        return;
    }
    // Sending a helper is all the walk over the seats does: with every
    // helper out, it would send nobody.
    if (!FirstFreeHelper()) return;
    const int flags = static_cast<int>(seats->ReservedComputer.size());
    for (int s = 0; s < flags; ++s) {
        if (!SeatWaiting(s)) continue;
        // Looked up afresh for each seat, because SendTo marks the helper just sent as busy and
        // the next seat must get another one.
        if (Helper* h = FirstFreeHelper()) {
            Send(*h, s);
            // The last seat served in this pass decides the cursor: after sending to seats 1 and 3
            // of 6, it stands at 4.
            x = SeatAfter(s);
        }
    }
}

bool HelperManager::SeatWaiting(int seat) const {
    const ComputerManagement* seats = ComputerManagement::instance;
    if (seat < 0 || static_cast<std::size_t>(seat) >= seats->PcPos.size()) return false;
    const GameObject* spot = seats->PcPos[static_cast<std::size_t>(seat)].get();
    const auto* link = spot ? spot->GetComponent<AssignCustomerNavmesh>() : nullptr;
    const CustomerNavmesh* c = link ? link->customerNavmesh.get() : nullptr;
    if (!c) return false;
    // The flags are a separate list from the seat spots, so their length is checked on its own.
    if (static_cast<std::size_t>(seat) >= seats->ReservedComputer.size() || !seats->ReservedComputer[seat])
        return false;
    return !c->isHelperAssign && c->customerCashierTable && !c->isPlayerDetectForTimer;
}

Helper* HelperManager::FirstFreeHelper() const {
    for (const Ref<GameObject>& entry : helper) {
        const GameObject* o = entry.get();
        // Helpers not yet bought are hidden in the scene, and this is what keeps them from being
        // sent.
        if (!o || !o->activeInHierarchy()) continue;
        if (auto* h = o->GetComponent<Helper>(); h && !h->busy) return h;
    }
    return nullptr;
}

// Checks nothing itself: call it only for a seat that SeatWaiting has just accepted, which proves
// the spot, its link and the customer exist.
void HelperManager::Send(Helper& h, int seat) {
    GameObject* spot = ComputerManagement::instance->PcPos[static_cast<std::size_t>(seat)].get();
    CustomerNavmesh* c = spot->GetComponent<AssignCustomerNavmesh>()->customerNavmesh.get();
    h.SendTo(*c, *spot);
}

int HelperManager::SeatAfter(int seat) const {
    const int spots = static_cast<int>(ComputerManagement::instance->PcPos.size());
    const int next = seat + 1;
    // With 4 spots, seat 2 gives 3 and seat 3 gives 0.
    return next >= spots ? 0 : next;
}

}  // namespace lc
