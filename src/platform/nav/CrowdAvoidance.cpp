#include "platform/nav/CrowdAvoidance.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace lc {

namespace {

constexpr int kMaxWalls = 8;  // a local boundary keeps no more
constexpr float kTouching = 0.01f;  // this near a wall, a walker is against it
// The sampling tries speeds up to a millimetre a second over the one asked
// for; the rest is room for rounding.
constexpr float kSampledSpeedSlack = 0.05f;

// Whether `p` is within `margin` of the box round the segment a-b, along x
// and along z: farther than that from the box it is farther from the
// segment, and the exact distance need not be worked out.
bool NearBox(const float* p, const float* s, float margin) {
    const float* a = s;
    const float* b = s + 3;
    return p[0] >= std::min(a[0], b[0]) - margin && p[0] <= std::max(a[0], b[0]) + margin &&
           p[2] >= std::min(a[2], b[2]) - margin && p[2] <= std::max(a[2], b[2]) + margin;
}

float Cross2D(const float* a, const float* b) { return a[0] * b[2] - a[2] * b[0]; }
float Dot2D(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }

// Walls on the far side of a segment face away and are left out, as the
// sampling leaves them out.
bool Faces(const float* pos, const float* segment) { return dtTriArea2D(pos, segment, segment + 3) >= 0.0f; }

// The first time at which a body of radius `r` at `gap` (the other's centre
// minus one's own) closes to touching at relative velocity `v`; false when
// it never does, or only in the past. Touching already counts as at once.
bool TouchTime(const float* gap, float r, const float* v, float& t) {
    const float c = Dot2D(gap, gap) - r * r;
    if (c <= 0.0f) {
        t = 0.0f;
        return true;
    }
    const float a = Dot2D(v, v);
    const float b = Dot2D(gap, v);
    if (a < 1e-8f || b <= 0.0f) return false;  // still, or moving apart
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;  // passes by
    t = (b - std::sqrt(disc)) / a;
    return true;
}

// When a ray from `p` along `u` crosses the segment a-b, in units of `u`.
bool RayHits(const float* p, const float* u, const float* a, const float* b, float& t) {
    const float e[3] = {b[0] - a[0], 0.0f, b[2] - a[2]};
    const float w[3] = {a[0] - p[0], 0.0f, a[2] - p[2]};
    const float denom = Cross2D(u, e);
    if (std::fabs(denom) < 1e-6f) return false;  // parallel
    t = Cross2D(w, e) / denom;
    const float s = Cross2D(w, u) / denom;
    return t >= 0.0f && s >= 0.0f && s <= 1.0f;
}

}  // namespace

CrowdAvoidance::CrowdAvoidance(const dtObstacleAvoidanceParams& base) : params_(base) {
    // A medium sampling, enough for people in a cafe and cheap enough for a
    // phone (finer samplings jam no less here). No preference for passing on
    // one side: it made a helper walking down the row of seated customers,
    // pressed against the desks, push into one of them rather than go round
    // it on the free side. Walkers heed whom they would meet within 2 s:
    // less creeping behind a seated customer while the cafe earns as it was
    // priced for (a 1 s look unjams more, but a bought-out cafe then comes a
    // minute and a half sooner).
    params_.adaptiveDivs = 5;
    params_.adaptiveRings = 2;
    params_.adaptiveDepth = 1;
    params_.weightSide = 0.0f;
    params_.horizTime = 2.0f;
    query_ = dtAllocObstacleAvoidanceQuery();
    if (query_ && !query_->init(DT_CROWDAGENT_MAX_NEIGHBOURS, kMaxWalls)) {
        dtFreeObstacleAvoidanceQuery(query_);
        query_ = nullptr;
    }
}

CrowdAvoidance::~CrowdAvoidance() { dtFreeObstacleAvoidanceQuery(query_); }

void CrowdAvoidance::Choose(dtCrowdAgent& ag, const dtCrowdAgent* const* agents, int ignore) {
    if (ClearAhead(ag, agents, ignore)) {
        dtVcopy(ag.nvel, ag.dvel);
        return;
    }
    ++samplings_;
    query_->reset();
    for (int i = 0; i < ag.nneis; ++i) {
        if (ag.neis[i].idx == ignore) continue;
        const dtCrowdAgent& other = *agents[ag.neis[i].idx];
        query_->addCircle(other.npos, other.params.radius, other.vel, other.dvel);
    }
    // A wall counts as twice as far as it is, so only walls that the highest
    // speed sampled reaches within half the look-ahead can cost a sample
    // anything: the farther ones (most of them for a slow helper) are left
    // out of the sampling, which would only weigh them for nothing.
    const float wallReach = (ag.desiredSpeed + kSampledSpeedSlack) * params_.horizTime * 0.5f;
    for (int i = 0; i < ag.boundary.getSegmentCount(); ++i) {
        const float* s = ag.boundary.getSegment(i);
        if (Faces(ag.npos, s) && NearBox(ag.npos, s, wallReach)) query_->addSegment(s, s + 3);
    }
    query_->sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel, &params_,
                                   nullptr);
}

// Whether the desired velocity meets nobody and no wall within the
// look-ahead, judged as the sampling judges a velocity: each neighbour is
// expected to take half of the sidestep, and a wall counts as twice as far
// as it is. Such a velocity costs the least of all the samples, so the
// sampling would only find it again.
bool CrowdAvoidance::ClearAhead(const dtCrowdAgent& ag, const dtCrowdAgent* const* agents, int ignore) const {
    const float horizon = params_.horizTime;
    for (int i = 0; i < ag.nneis; ++i) {
        if (ag.neis[i].idx == ignore) continue;
        const dtCrowdAgent& other = *agents[ag.neis[i].idx];
        float gap[3], v[3];
        dtVsub(gap, other.npos, ag.npos);
        dtVscale(v, ag.dvel, 2.0f);
        dtVsub(v, v, ag.vel);
        dtVsub(v, v, other.vel);
        float t = 0.0f;
        if (TouchTime(gap, ag.params.radius + other.params.radius, v, t) && t < horizon) return false;
    }
    for (int i = 0; i < ag.boundary.getSegmentCount(); ++i) {
        const float* s = ag.boundary.getSegment(i);
        if (!Faces(ag.npos, s)) continue;
        if (NearBox(ag.npos, s, kTouching * 2.0f)) {
            float along = 0.0f;
            if (dtDistancePtSegSqr2D(ag.npos, s, s + 3, along) < kTouching * kTouching) return false;
        }
        float t = 0.0f;
        if (RayHits(ag.npos, ag.dvel, s, s + 3, t) && 2.0f * t < horizon) return false;
    }
    return true;
}

}  // namespace lc
