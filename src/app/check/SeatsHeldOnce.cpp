/*
 * Pairs each entry of a seat manager's reservation list with the manager's child at the same
 * index, counts the customers who hold that computer, and stops at the first seat where the count
 * is wrong. Customers are gathered once and searched again for each seat.
 */
#include "app/check/SeatsHeldOnce.h"

#include "app/check/CafeAgents.h"
#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerNavmesh.h"
#include "platform/scene/GameObject.h"

namespace lc {

std::optional<RuleBreach> SeatsHeldOnce::Check(World& world) {
    const CafeAgents cafe = CafeAgents::Find(world);
    for (const ComputerManagement* seats : cafe.seatManagers) {
        const GameObject& manager = seats->gameObject();
        for (std::size_t i = 0; i < seats->ReservedComputer.size(); ++i) {
            // An entry beyond the last child has no computer, so no customer can match it and it
            // passes only while free.
            const GameObject* computer = i < manager.childCount() ? manager.GetChild(i) : nullptr;
            std::vector<std::string> holders;
            for (const CustomerNavmesh* c : cafe.customers) {
                const Computer* pc = c->comp.get();
                // With cashCollect set a customer no longer holds its seat, even if comp still
                // points there.
                if (!pc || c->cashCollect || &pc->gameObject() != computer) continue;
                holders.push_back(c->gameObject().Path());
            }
            const bool reserved = seats->ReservedComputer[i];
            if (holders.size() == (reserved ? 1u : 0u)) continue;
            const std::string seat = "seat " + std::to_string(i) + " (" + (reserved ? "reserved" : "free") + ")";
            std::vector<std::string> objects{computer ? computer->Path() : manager.Path()};
            objects.insert(objects.end(), holders.begin(), holders.end());
            return RuleBreach{seat + " is held by " + std::to_string(holders.size()) + " customers", objects};
        }
    }
    return std::nullopt;
}

}  // namespace lc
