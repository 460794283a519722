#include "platform/nav/CrowdDetour.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace lc {

namespace {
// How much clearer than touching a walker passes a standing body, and
// aims beside it: a hand's breadth, so that it neither brushes the body
// nor swings wide.
constexpr float kClearance = 0.05f;
constexpr float kAimClearance = 0.1f;

bool Standing(const dtCrowdAgent& ag) { return ag.state != DT_CROWDAGENT_STATE_WALKING; }

// Whether the floor lets one walk straight from the agent to `to`, and no
// other standing body is there.
bool Free(const dtCrowdAgent& ag, const dtCrowdAgent* const* agents, int skip, const dtNavMeshQuery& query,
          const dtQueryFilter& filter, const float* to) {
    for (int i = 0; i < ag.nneis; ++i) {
        if (ag.neis[i].idx == skip) continue;
        const dtCrowdAgent& other = *agents[ag.neis[i].idx];
        if (!Standing(other)) continue;
        const float reach = ag.params.radius + other.params.radius;
        if (dtVdist2DSqr(to, other.npos) < reach * reach) return false;
    }
    float t = 0.0f, normal[3];
    int n = 0;
    dtPolyRef visited[16];
    const dtStatus status =
        query.raycast(ag.corridor.getFirstPoly(), ag.npos, to, &filter, &t, normal, visited, &n, 16);
    return dtStatusSucceed(status) && t == FLT_MAX;
}
}  // namespace

bool CrowdDetour::Around(const dtCrowdAgent& ag, const dtCrowdAgent* const* agents, const dtNavMeshQuery& query,
                         const dtQueryFilter& filter, Choice& choice, float* point) {
    if (ag.ncorners == 0) return false;
    const float* corner = ag.cornerVerts;
    float line[3];
    dtVsub(line, corner, ag.npos);
    line[1] = 0.0f;
    const float length = dtVlen(line);
    if (length < 1e-4f) return false;
    // The standing body nearest along the line that the line runs into.
    int blocker = -1;
    float nearest = FLT_MAX;
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent& other = *agents[ag.neis[i].idx];
        if (!Standing(other)) continue;
        const float reach = ag.params.radius + other.params.radius + kClearance;
        float along = 0.0f;
        if (dtDistancePtSegSqr2D(other.npos, ag.npos, corner, along) >= reach * reach) continue;
        // Already beside or behind it: it is passed.
        if (along <= 0.0f) continue;
        if (along < nearest) {
            nearest = along;
            blocker = ag.neis[i].idx;
        }
    }
    if (blocker < 0) {
        choice = {};
        return false;
    }
    const dtCrowdAgent& body = *agents[blocker];
    // The end of the way under the body (somebody standing on the walker's
    // destination): every point beside the body leads round it again, and
    // the walker would circle it for ever. It walks up to the body instead
    // and waits against it.
    const float under = ag.params.radius + body.params.radius;
    if ((ag.cornerFlags[0] & DT_STRAIGHTPATH_END) && dtVdist2DSqr(corner, body.npos) < under * under) {
        choice = {};
        return false;
    }
    const float side[3] = {-line[2] / length, 0.0f, line[0] / length};
    const float aim = ag.params.radius + body.params.radius + kAimClearance;
    // The side it chose before, or else the side of the line it is on.
    float first = choice.side;
    if (choice.body != blocker || first == 0.0f) {
        float off[3];
        dtVsub(off, ag.npos, body.npos);
        first = dtVdot2D(off, side) >= 0.0f ? 1.0f : -1.0f;
    }
    for (const float s : {first, -first}) {
        float to[3];
        dtVmad(to, body.npos, side, s * aim);
        to[1] = ag.npos[1];
        if (Free(ag, agents, blocker, query, filter, to)) {
            dtVcopy(point, to);
            choice = {blocker, s};
            return true;
        }
    }
    choice = {};
    return false;
}

}  // namespace lc
