#include "platform/nav/CrowdCorners.h"

#include <DetourCommon.h>

namespace lc {

namespace {
// Pushed this far off the line from where the corners were found to the
// first of them: the way ahead is looked at again. Small, so that the line
// to the first corner never cuts far into a wall it used to clear.
constexpr float kStray = 0.05f;
// The first corner this near is reached; the next one takes over.
constexpr float kReached = 0.01f;
}  // namespace

CrowdCorners::CrowdCorners(int capacity) : seen_(static_cast<std::size_t>(capacity)) {}

void CrowdCorners::Find(int slot, dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    ++searches_;
    ag.ncorners =
        ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS, &query, &filter);
    Seen& seen = seen_[static_cast<std::size_t>(slot)];
    seen.known = true;
    seen.first = ag.corridor.getFirstPoly();
    seen.last = ag.corridor.getLastPoly();
    seen.count = ag.corridor.getPathCount();
    dtVcopy(seen.target, ag.corridor.getTarget());
    dtVcopy(seen.from, ag.npos);
}

bool CrowdCorners::Refresh(int slot, dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    if (!Stale(seen_[static_cast<std::size_t>(slot)], ag)) return false;
    Find(slot, ag, query, filter);
    return true;
}

bool CrowdCorners::Stale(const Seen& seen, const dtCrowdAgent& ag) const {
    if (!seen.known || seen.first != ag.corridor.getFirstPoly() || seen.last != ag.corridor.getLastPoly() ||
        seen.count != ag.corridor.getPathCount() || !dtVequal(seen.target, ag.corridor.getTarget()))
        return true;
    if (ag.ncorners == 0) return false;
    if (dtVdist2DSqr(ag.npos, ag.cornerVerts) < kReached * kReached) return true;
    float t = 0.0f;
    return dtDistancePtSegSqr2D(ag.npos, seen.from, ag.cornerVerts, t) > kStray * kStray;
}

}  // namespace lc
