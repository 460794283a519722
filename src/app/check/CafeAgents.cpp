/*
 * Walks the cafe's objects once and sorts the components the rules need into lists. The rules call
 * Find anew at each check and use the pointers within it; the lists own nothing.
 */
#include "app/check/CafeAgents.h"

#include "app/progress/CafeView.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/scene/GameObject.h"
#include "staff/Helper.h"

namespace lc {

bool CafeAgents::InCafe(const GameObject& o) {
    return !o.isTemplate() && o.activeInHierarchy() && !o.destroyPending();
}

CafeAgents CafeAgents::Find(World& world) {
    CafeAgents a;
    CafeView::EachObject(world, [&a](GameObject& o) {
        if (!InCafe(o)) return;
        // The four tests are independent, so an object carrying two of these components lands in
        // both lists.
        if (auto* c = o.GetComponent<CustomerNavmesh>()) a.customers.push_back(c);
        if (auto* h = o.GetComponent<Helper>()) a.helpers.push_back(h);
        if (auto* s = o.GetComponent<ComputerManagement>()) a.seatManagers.push_back(s);
        if (auto* m = o.GetComponent<CustomerManager>()) a.arrivals.push_back(m);
    });
    return a;
}

}  // namespace lc
