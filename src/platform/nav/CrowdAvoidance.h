#pragma once
// How a walker sidesteps the others and the walls: it keeps the velocity its
// way asks for unless that would run it into a neighbour or a wall within
// the look-ahead, and only then samples velocities around it (Detour's
// obstacle avoidance) for the one that costs it least. A walker with nobody
// and nothing in its way, the most common case in the cafe, pays for one
// sweep instead of a dozen samples, and walks exactly where its way leads.
// Only the navigation code includes this header.
#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include <cstdint>

namespace lc {

class CrowdAvoidance {
public:
    // The sampling as tuned for the cafe, from Detour's defaults `base`.
    explicit CrowdAvoidance(const dtObstacleAvoidanceParams& base);
    ~CrowdAvoidance();
    CrowdAvoidance(const CrowdAvoidance&) = delete;
    CrowdAvoidance& operator=(const CrowdAvoidance&) = delete;

    bool valid() const { return query_ != nullptr; }
    // Sets `ag.nvel` from `ag.dvel`, its neighbours (`ag.neis`, slots of
    // `agents`) but the one in slot `ignore`, and the walls of its local
    // boundary.
    void Choose(dtCrowdAgent& ag, const dtCrowdAgent* const* agents, int ignore = -1);

    // Walkers whose velocities were sampled, for tests and benchmarks.
    std::int64_t samplings() const { return samplings_; }

private:
    bool ClearAhead(const dtCrowdAgent& ag, const dtCrowdAgent* const* agents, int ignore) const;

    dtObstacleAvoidanceQuery* query_ = nullptr;
    dtObstacleAvoidanceParams params_;
    std::int64_t samplings_ = 0;
};

}  // namespace lc
