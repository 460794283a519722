#pragma once
// One crowd: the agents that steer around one another. Detour's crowd keeps
// the agents' records (their corridors, walls and velocities); the step that
// moves them is our own (CrowdStep), which works only for walkers and finds
// a walker's corners again only when its corridor changed. The agents with
// no body (radius or height 0) walk in a crowd of their own, where nobody
// sees anybody, so that they pass through everyone and everyone through
// them. Only the navigation code includes this header.
#include <DetourCrowd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Math.h"

namespace lc {

class CrowdStep;
class NavMesh;

class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, bool bodiless, int capacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool valid() const { return crowd_ != nullptr; }
    bool bodiless() const { return bodiless_; }
    int capacity() const { return capacity_; }
    int count() const { return count_; }
    bool full() const { return count_ >= capacity_; }

    // The crowd slot of a new agent standing at a point of the mesh; -1 when full.
    int Add(const Vec3& position, const dtCrowdAgentParams& params);
    void Remove(int index);
    const dtCrowdAgent& agent(int index) const { return *crowd_->getAgent(index); }
    dtCrowdAgent& edit(int index) { return *crowd_->getEditableAgent(index); }
    // The corners of a walker's new corridor, found at once.
    void FindCorners(int index);
    // One step of the walkers; whether anyone walked. A crowd of standing
    // agents costs nothing: nobody moves them.
    bool Update(float seconds);

    // Corner searches and velocity samplings so far, for tests and benchmarks.
    std::int64_t cornerSearches() const;
    std::int64_t velocitySamplings() const;

private:
    NavMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<CrowdStep> step_;
    std::vector<dtCrowdAgent*> slots_;
    bool bodiless_;
    int capacity_;
    int count_ = 0;
};

}  // namespace lc
