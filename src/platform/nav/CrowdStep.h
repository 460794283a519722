#pragma once
// One step of a crowd's walkers, in the order a crowd must take it: every
// walker first sees the others as they stood at the start of the step, then
// all move together. For each walker: shorten its path now and then, find
// its neighbours, refresh its walls when it has moved far enough, its
// corners when its corridor changed, then the velocity its way asks for,
// a sidestep where that would meet someone, a move limited by its
// acceleration, and the overlaps with its neighbours pushed apart. Standing
// agents take no part but as neighbours: nobody moves them.
// Only the navigation code includes this header.
#include <DetourCrowd.h>

#include <cstdint>
#include <vector>

#include "platform/nav/CrowdAvoidance.h"
#include "platform/nav/CrowdCorners.h"
#include "platform/nav/CrowdDetour.h"
#include "platform/nav/CrowdMove.h"
#include "platform/nav/CrowdNeighbours.h"

namespace lc {

class CrowdStep {
public:
    CrowdStep(int capacity, const dtObstacleAvoidanceParams& avoidance);

    bool valid() const { return avoidance_.valid(); }
    // Steps the walkers among `agents[0..count)` by `seconds`; false when
    // none walks (then nothing changed).
    bool Run(dtCrowdAgent* const* agents, int count, dtNavMeshQuery& query, const dtQueryFilter& filter,
             float seconds);
    CrowdCorners& corners() { return corners_; }
    const CrowdCorners& corners() const { return corners_; }
    const CrowdAvoidance& avoidance() const { return avoidance_; }
    // Steps in which a walker headed round a standing body.
    std::int64_t detours() const { return detours_; }

private:
    void CollectWalkers(dtCrowdAgent* const* agents, int count);
    void ShortenOnePath(dtCrowdAgent* const* agents, dtNavMeshQuery& query, const dtQueryFilter& filter,
                        float seconds);
    static void RefreshWalls(dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter);
    void AskVelocity(int slot, dtCrowdAgent& ag, const dtCrowdAgent* const* agents, const dtNavMeshQuery& query,
                     const dtQueryFilter& filter);
    static void Accelerate(dtCrowdAgent& ag, float seconds);
    void PushApart(dtCrowdAgent* const* agents);

    CrowdCorners corners_;
    CrowdNeighbours neighbours_;
    CrowdAvoidance avoidance_;
    std::vector<int> walkers_;  // slots, in order
    std::vector<float> push_;   // x, z per walker
    std::vector<CrowdDetour::Choice> choices_;  // per slot
    std::vector<CrowdMove::Floor> floors_;      // per slot
    std::int64_t detours_ = 0;
};

}  // namespace lc
