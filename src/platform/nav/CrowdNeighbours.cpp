#include "platform/nav/CrowdNeighbours.h"

#include <cmath>

namespace lc {

CrowdNeighbours::CrowdNeighbours(int capacity) { seen_.reserve(static_cast<std::size_t>(capacity)); }

void CrowdNeighbours::Take(const dtCrowdAgent* const* agents, int count) {
    seen_.clear();
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* other = agents[i];
        if (!other || !other->active) continue;
        seen_.push_back({i, other->npos[0], other->npos[1], other->npos[2], other->params.height});
    }
}

void CrowdNeighbours::Find(int self, dtCrowdAgent& ag) const {
    ag.nneis = 0;
    const float range = ag.params.collisionQueryRange;
    if (range <= 0.0f) return;
    const float x = ag.npos[0], y = ag.npos[1], z = ag.npos[2];
    const float height = ag.params.height;
    for (const Seen& other : seen_) {
        const float dx = other.x - x;
        // Most of the cafe is farther than the range along x alone, which
        // the squared distance below would only find out later.
        if (std::fabs(dx) >= range) continue;
        if (other.slot == self) continue;
        // One above the other (stairs, another floor) is not in the way.
        if (std::fabs(other.y - y) >= (height + other.height) * 0.5f) continue;
        const float dz = other.z - z;
        const float d2 = dx * dx + dz * dz;
        if (d2 >= range * range) continue;
        // Kept nearest first; a farther one than all the kept ones is left
        // out once the list is full.
        int at = ag.nneis;
        while (at > 0 && ag.neis[at - 1].dist > d2) --at;
        if (at >= DT_CROWDAGENT_MAX_NEIGHBOURS) continue;
        const int last = ag.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS ? ag.nneis : DT_CROWDAGENT_MAX_NEIGHBOURS - 1;
        for (int k = last; k > at; --k) ag.neis[k] = ag.neis[k - 1];
        ag.neis[at].idx = other.slot;
        ag.neis[at].dist = d2;
        if (ag.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS) ++ag.nneis;
    }
}

}  // namespace lc
