#pragma once
// The people of the cafe and the managers the rules look at, found in the
// scene as it stands: only live objects, active in the cafe, never a
// template nor one removed at the end of this frame.
#include <vector>

namespace lc {

class World;
class GameObject;
class CustomerNavmesh;
class Helper;
class ComputerManagement;
class CustomerManager;

struct CafeAgents {
    std::vector<CustomerNavmesh*> customers;
    std::vector<Helper*> helpers;
    std::vector<ComputerManagement*> seatManagers;
    std::vector<CustomerManager*> arrivals;

    static CafeAgents Find(World& world);
    static bool InCafe(const GameObject& o);
};

}  // namespace lc
