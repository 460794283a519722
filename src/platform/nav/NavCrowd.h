#pragma once
// One Detour crowd: the agents that steer around one another. The agents
// with no body (radius or height 0) walk in a crowd of their own, where
// nobody sees anybody, so that they pass through everyone and everyone
// through them. Only the navigation code includes this header.
#include <DetourCrowd.h>

#include "platform/scene/Math.h"

namespace lc {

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
    dtCrowdAgent& agent(int index) { return *crowd_->getEditableAgent(index); }
    void Update(float seconds);

private:
    dtCrowd* crowd_ = nullptr;
    bool bodiless_;
    int capacity_;
    int count_ = 0;
};

}  // namespace lc
