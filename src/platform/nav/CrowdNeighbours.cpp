#include "platform/nav/CrowdNeighbours.h"

#include <DetourCommon.h>

#include <cmath>

namespace lc {

void CrowdNeighbours::Find(int self, dtCrowdAgent* const* agents, int count) {
    dtCrowdAgent& ag = *agents[self];
    ag.nneis = 0;
    const float range = ag.params.collisionQueryRange;
    if (range <= 0.0f) return;
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* other = agents[i];
        if (i == self || !other || !other->active) continue;
        // One above the other (stairs, another floor) is not in the way.
        if (std::fabs(other->npos[1] - ag.npos[1]) >= (ag.params.height + other->params.height) * 0.5f) continue;
        const float d2 = dtVdist2DSqr(ag.npos, other->npos);
        if (d2 >= range * range) continue;
        // Kept nearest first; a farther one than all the kept ones is left
        // out once the list is full.
        int at = ag.nneis;
        while (at > 0 && ag.neis[at - 1].dist > d2) --at;
        if (at >= DT_CROWDAGENT_MAX_NEIGHBOURS) continue;
        const int last = ag.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS ? ag.nneis : DT_CROWDAGENT_MAX_NEIGHBOURS - 1;
        for (int k = last; k > at; --k) ag.neis[k] = ag.neis[k - 1];
        ag.neis[at].idx = i;
        ag.neis[at].dist = d2;
        if (ag.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS) ++ag.nneis;
    }
}

}  // namespace lc
