#include "platform/nav/CrowdStep.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/CrowdDetour.h"
#include "platform/nav/CrowdMove.h"

namespace lc {

namespace {
// A walker's path is shortened through the polygons it has come to see as
// a detour this often, one walker a step, the one that waited longest.
constexpr float kShortenEvery = 0.5f;
// Walls are looked up again once a walker is this share of its query range
// from where they were last looked up: every wall within the other half of
// the range (1.2 m for a body of 0.4 m) is always known, more than a
// sidestep reaches before the next look. Looking twice as often, as Detour
// does, cost a twentieth of the busy cafe's crowd and jammed no less.
constexpr float kWallsRefreshShare = 0.5f;
// Overlaps are pushed apart over a few rounds, each a share of what is
// left: a single full push in a tight group shoves bodies into third ones.
constexpr int kPushRounds = 4;
constexpr float kPushShare = 0.7f;

bool Walking(const dtCrowdAgent& ag) {
    return ag.active && ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Toward the first corner, already bending toward the second one as the
// first comes near, so that a turn is walked as a curve.
void SteerDirection(const dtCrowdAgent& ag, float* dir) {
    dtVset(dir, 0, 0, 0);
    if (ag.ncorners == 0) return;
    const float* first = ag.cornerVerts;
    float toFirst[3];
    dtVsub(toFirst, first, ag.npos);
    toFirst[1] = 0.0f;
    if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) {
        const float* second = &ag.cornerVerts[3 * std::min(1, ag.ncorners - 1)];
        float toSecond[3];
        dtVsub(toSecond, second, ag.npos);
        toSecond[1] = 0.0f;
        const float near = dtVlen(toFirst);
        const float far = dtVlen(toSecond);
        if (far > 0.001f) dtVscale(toSecond, toSecond, 1.0f / far);
        dtVmad(dir, toFirst, toSecond, -0.5f * near);
    } else {
        dtVcopy(dir, toFirst);
    }
    dir[1] = 0.0f;
    const float len = dtVlen(dir);
    if (len > 1e-6f)
        dtVscale(dir, dir, 1.0f / len);
    else
        dtVset(dir, 0, 0, 0);
}

// Within two radii of the end of its way a walker slows in proportion.
float SpeedShare(const dtCrowdAgent& ag) {
    const float slow = ag.params.radius * 2.0f;
    if (ag.ncorners == 0 || slow <= 0.0f || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return 1.0f;
    return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[3 * (ag.ncorners - 1)]), slow) / slow;
}

// The standing neighbour on the end of the walker's way, or -1. Sidestepping
// it would only lead the walker round and round it: the walker walks up to
// it and the push holds it out.
int BodyOnTheEnd(const dtCrowdAgent& ag, const dtCrowdAgent* const* agents) {
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1;
    const float* end = &ag.cornerVerts[3 * (ag.ncorners - 1)];
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent& other = *agents[ag.neis[i].idx];
        if (other.state == DT_CROWDAGENT_STATE_WALKING) continue;
        const float under = ag.params.radius + other.params.radius;
        if (dtVdist2DSqr(end, other.npos) < under * under) return ag.neis[i].idx;
    }
    return -1;
}

}  // namespace

CrowdStep::CrowdStep(int capacity, const dtObstacleAvoidanceParams& avoidance)
    : corners_(capacity), neighbours_(capacity), avoidance_(avoidance) {
    walkers_.reserve(static_cast<std::size_t>(capacity));
    push_.resize(2 * static_cast<std::size_t>(capacity));
    choices_.resize(static_cast<std::size_t>(capacity));
    floors_.resize(static_cast<std::size_t>(capacity));
}

bool CrowdStep::Run(dtCrowdAgent* const* agents, int count, dtNavMeshQuery& query, const dtQueryFilter& filter,
                    float seconds) {
    CollectWalkers(agents, count);
    if (walkers_.empty()) return false;
    neighbours_.Take(agents, count);
    ShortenOnePath(agents, query, filter, seconds);
    for (int slot : walkers_) {
        dtCrowdAgent& ag = *agents[slot];
        neighbours_.Find(slot, ag);
        if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) RefreshWalls(ag, query, filter);
        corners_.Refresh(slot, ag, query, filter);
        AskVelocity(slot, ag, agents, query, filter);
    }
    // Sidesteps read the others' wishes of this same step.
    for (int slot : walkers_) {
        dtCrowdAgent& ag = *agents[slot];
        if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)
            avoidance_.Choose(ag, agents, BodyOnTheEnd(ag, agents));
        else
            dtVcopy(ag.nvel, ag.dvel);
    }
    for (int slot : walkers_) Accelerate(*agents[slot], seconds);
    PushApart(agents);
    for (int slot : walkers_) {
        dtCrowdAgent& ag = *agents[slot];
        // Along the floor: a move into a wall slides along it.
        CrowdMove::Along(ag.corridor, ag.npos, query, filter, floors_[static_cast<std::size_t>(slot)]);
        dtVcopy(ag.npos, ag.corridor.getPos());
    }
    return true;
}

void CrowdStep::CollectWalkers(dtCrowdAgent* const* agents, int count) {
    walkers_.clear();
    for (int i = 0; i < count; ++i)
        if (Walking(*agents[i])) walkers_.push_back(i);
}

void CrowdStep::ShortenOnePath(dtCrowdAgent* const* agents, dtNavMeshQuery& query, const dtQueryFilter& filter,
                               float seconds) {
    int longest = -1;
    for (int slot : walkers_) {
        dtCrowdAgent& ag = *agents[slot];
        if (!(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
        ag.topologyOptTime += seconds;
        if (ag.topologyOptTime >= kShortenEvery && (longest < 0 || ag.topologyOptTime > agents[longest]->topologyOptTime))
            longest = slot;
    }
    if (longest < 0) return;
    dtCrowdAgent& ag = *agents[longest];
    ag.corridor.optimizePathTopology(&query, &filter);
    ag.topologyOptTime = 0.0f;
    corners_.Forget(longest);
}

void CrowdStep::RefreshWalls(dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    const float range = ag.params.collisionQueryRange;
    if (range <= 0.0f) return;
    const float far = range * kWallsRefreshShare;
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > far * far)
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, range, &query, &filter);
}

void CrowdStep::AskVelocity(int slot, dtCrowdAgent& ag, const dtCrowdAgent* const* agents, const dtNavMeshQuery& query,
                            const dtQueryFilter& filter) {
    float dir[3], beside[3];
    if ((ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && CrowdDetour::Around(ag, agents, query, filter, choices_[static_cast<std::size_t>(slot)], beside)) {
        ++detours_;
        dtVsub(dir, beside, ag.npos);
        dir[1] = 0.0f;
        const float len = dtVlen(dir);
        dtVscale(dir, dir, len > 1e-6f ? 1.0f / len : 0.0f);
    } else {
        SteerDirection(ag, dir);
    }
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(ag.dvel, dir, ag.desiredSpeed * SpeedShare(ag));
}

void CrowdStep::Accelerate(dtCrowdAgent& ag, float seconds) {
    float change[3];
    dtVsub(change, ag.nvel, ag.vel);
    const float most = ag.params.maxAcceleration * seconds;
    const float len = dtVlen(change);
    if (len > most) dtVscale(change, change, most / len);
    dtVadd(ag.vel, ag.vel, change);
    if (dtVlen(ag.vel) > 0.0001f)
        dtVmad(ag.npos, ag.npos, ag.vel, seconds);
    else
        dtVset(ag.vel, 0, 0, 0);
}

// Each round, every walker moves away from each neighbour it overlaps by a
// share of half the overlap (the other half is the neighbour's, or nobody's
// when it stands), averaged over those it overlaps. Two exactly on top of
// one another part sideways, each to its own side.
void CrowdStep::PushApart(dtCrowdAgent* const* agents) {
    for (int round = 0; round < kPushRounds; ++round) {
        bool anyOverlap = false;
        for (std::size_t w = 0; w < walkers_.size(); ++w) {
            const int slot = walkers_[w];
            const dtCrowdAgent& ag = *agents[slot];
            float px = 0.0f, pz = 0.0f;
            int overlaps = 0;
            for (int i = 0; i < ag.nneis; ++i) {
                const int other = ag.neis[i].idx;
                const dtCrowdAgent& nei = *agents[other];
                const float dx = ag.npos[0] - nei.npos[0];
                const float dz = ag.npos[2] - nei.npos[2];
                const float reach = ag.params.radius + nei.params.radius;
                const float d2 = dx * dx + dz * dz;
                if (d2 > reach * reach) continue;
                const float d = std::sqrt(d2);
                if (d < 0.0001f) {
                    const float side = slot > other ? -0.01f : 0.01f;
                    px += ag.dvel[2] * side;
                    pz -= ag.dvel[0] * side;
                } else {
                    // A standing body gives no way: the walker takes the whole overlap.
                    const float own = nei.state == DT_CROWDAGENT_STATE_WALKING ? 0.5f * kPushShare : 1.0f;
                    const float share = (reach - d) * own / d;
                    px += dx * share;
                    pz += dz * share;
                }
                ++overlaps;
            }
            if (overlaps > 0) {
                px /= static_cast<float>(overlaps);
                pz /= static_cast<float>(overlaps);
                anyOverlap = true;
            }
            push_[2 * w] = px;
            push_[2 * w + 1] = pz;
        }
        // Nobody overlaps anybody: this round and every one after it would
        // move nobody. (Adding the nothing once still turns a -0 into a 0,
        // as the rounds would.)
        if (!anyOverlap) {
            for (const int slot : walkers_) {
                agents[slot]->npos[0] += 0.0f;
                agents[slot]->npos[2] += 0.0f;
            }
            return;
        }
        for (std::size_t w = 0; w < walkers_.size(); ++w) {
            dtCrowdAgent& ag = *agents[walkers_[w]];
            ag.npos[0] += push_[2 * w];
            ag.npos[2] += push_[2 * w + 1];
        }
    }
}

}  // namespace lc
