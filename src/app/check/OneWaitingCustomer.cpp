/*
 * Checks two things: that at most one active customer is marked as waiting, and that a customer an
 * arrivals manager names as waiting is that one. The reverse is not asked, so a waiting customer
 * no manager names passes.
 */
#include "app/check/OneWaitingCustomer.h"

#include <algorithm>

#include "app/check/CafeAgents.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/scene/GameObject.h"

namespace lc {

std::optional<RuleBreach> OneWaitingCustomer::Check(World& world) {
    const CafeAgents cafe = CafeAgents::Find(world);
    std::vector<const CustomerNavmesh*> waiting;
    for (const CustomerNavmesh* c : cafe.customers)
        if (c->isWaiting) waiting.push_back(c);
    if (waiting.size() > 1) {
        RuleBreach breach{std::to_string(waiting.size()) + " customers wait for a seat", {}};
        for (const CustomerNavmesh* c : waiting) breach.objects.push_back(c->gameObject().Path());
        return breach;
    }
    for (const CustomerManager* arrivals : cafe.arrivals) {
        const CustomerNavmesh* known = arrivals->WaitingCustomer.get();
        // A manager naming nobody passes. A named customer who is inactive or being removed is not
        // in the list, and so counts as a breach.
        if (!known || std::find(waiting.begin(), waiting.end(), known) != waiting.end()) continue;
        return RuleBreach{"the arrivals manager's waiting customer does not wait for a seat",
                          {arrivals->gameObject().Path(), known->gameObject().Path()}};
    }
    return std::nullopt;
}

}  // namespace lc
