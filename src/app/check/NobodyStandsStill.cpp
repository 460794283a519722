/*
 * Keeps a record for each customer and helper of where it last moved, what it heads for and since
 * when. Check drops the records of vanished objects, then has Judge weigh each person's standing
 * time against the distance to its destination.
 */
#include "app/check/NobodyStandsStill.h"

#include <cmath>
#include <cstdio>

#include "app/check/CafeAgents.h"
#include "customers/CustomerNavmesh.h"
#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"
#include "staff/Helper.h"

namespace lc {

namespace {

float FloorDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

double NobodyStandsStill::StillFor(const GameObject& who, const GameObject* destination, double now) {
    const Vec3 at = who.transform.position();
    auto [it, fresh] = still_.try_emplace(&who);
    Still& s = it->second;
    // The stored place changes only on a restart, so slow movement adds up: at 0.004 m a frame,
    // the third frame is 0.012 m away and restarts the count. Comparing the Ref catches a new
    // object at a freed one's address.
    if (fresh || s.who.get() != &who || glm::length(at - s.at) > kMoved || s.heading != destination) {
        s = {Ref<GameObject>(const_cast<GameObject*>(&who)), at, destination, now};
        return 0;
    }
    return now - s.since;
}

std::optional<RuleBreach> NobodyStandsStill::Judge(const GameObject& who, const GameObject* destination, double now) {
    const double still = StillFor(who, destination, now);
    if (still <= kLongestStill) return std::nullopt;
    // Asked only after the time limit, and standing near the destination does not restart the
    // count.
    if (destination && FloorDistance(who.transform.position(), destination->transform.position()) <= kAtDestination)
        return std::nullopt;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", still);
    if (!destination)
        return RuleBreach{"stood still for " + std::string(seconds) + " s with nowhere to go", {who.Path()}};
    char metres[32];
    std::snprintf(metres, sizeof metres, "%.1f",
                  static_cast<double>(FloorDistance(who.transform.position(), destination->transform.position())));
    return RuleBreach{"stood still for " + std::string(seconds) + " s, " + metres + " m short of where it is heading",
                      {who.Path(), destination->Path()}};
}

std::optional<RuleBreach> NobodyStandsStill::Check(World& world) {
    const double now = world.clock().time;
    // erase returns the next entry, so the loop steps forward only when it keeps one.
    for (auto it = still_.begin(); it != still_.end();) it = it->second.who ? std::next(it) : still_.erase(it);
    const CafeAgents cafe = CafeAgents::Find(world);
    for (const CustomerNavmesh* c : cafe.customers)
        if (auto breach = Judge(c->gameObject(), c->computerTransform.get(), now)) return breach;
    // A helper not yet sent out heads for nothing but its post.
    for (const Helper* h : cafe.helpers) {
        const GameObject* destination = h->computerTransform ? h->computerTransform.get() : h->helperTrasformPosition.get();
        if (auto breach = Judge(h->gameObject(), destination, now)) return breach;
    }
    return std::nullopt;
}

}  // namespace lc
