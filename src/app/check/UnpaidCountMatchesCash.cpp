/*
 * Counts the customers whose remembered cash bundle is still their own child and compares that
 * with the sum of the arrivals managers' CustomerQueForCash. The bundle is looked up by index only
 * when a customer is first seen and kept in seen_ between checks, since after it is moved away
 * that index would no longer lead to it.
 */
#include "app/check/UnpaidCountMatchesCash.h"

#include "app/check/CafeAgents.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/scene/GameObject.h"

namespace lc {

namespace {
constexpr std::size_t kCashBundle = 2;
}  // namespace

std::optional<RuleBreach> UnpaidCountMatchesCash::Check(World& world) {
    const CafeAgents cafe = CafeAgents::Find(world);
    if (cafe.arrivals.empty()) return std::nullopt;
    for (auto it = seen_.begin(); it != seen_.end();)
        it = it->second.customer ? std::next(it) : seen_.erase(it);

    std::vector<std::string> carrying;
    for (const CustomerNavmesh* c : cafe.customers) {
        const GameObject& o = c->gameObject();
        auto [it, fresh] = seen_.try_emplace(&o);
        // The map is keyed by address, and a new customer can be given the address of a destroyed
        // one. Such an entry is filled again, or the newcomer would be judged by the old bundle.
        if (fresh || it->second.customer.get() != &o) it->second = {Ref<GameObject>(const_cast<GameObject*>(&o)), Ref<GameObject>(o.GetChild(kCashBundle))};
        const GameObject* bundle = it->second.bundle.get();
        if (bundle && bundle->parent() == &o) carrying.push_back(o.Path());
    }
    int unpaid = 0;
    for (const CustomerManager* m : cafe.arrivals) unpaid += m->CustomerQueForCash;
    if (unpaid == static_cast<int>(carrying.size())) return std::nullopt;
    RuleBreach breach{"the desk counts " + std::to_string(unpaid) + " unpaid customers but " +
                          std::to_string(carrying.size()) + " carry their cash",
                      {}};
    for (const CustomerManager* m : cafe.arrivals) breach.objects.push_back(m->gameObject().Path());
    breach.objects.insert(breach.objects.end(), carrying.begin(), carrying.end());
    return breach;
}

}  // namespace lc
