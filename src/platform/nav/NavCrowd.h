#pragma once
// One Detour crowd: the agents that steer around one another. The agents
// with no body (radius or height 0) walk in a crowd of their own, where
// nobody sees anybody, so that they pass through everyone and everyone
// through them. Only the navigation code includes this header.
#include <DetourCrowd.h>

#include <array>
#include <cstdint>
#include <vector>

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
    const dtCrowdAgent& agent(int index) const { return *crowd_->getAgent(index); }
    // Every change to an agent goes through here, so that a crowd at rest
    // knows to look again.
    dtCrowdAgent& edit(int index) {
        ++edits_;
        return *crowd_->getEditableAgent(index);
    }
    // One step of the crowd. A crowd whose agents all stand, and that an
    // earlier step handed back exactly as it found it, is left alone for as
    // long as nothing about its agents changes: Detour's step would work out
    // the same state again.
    // Whether Detour's step ran.
    bool Update(float seconds);
    // After the step's standing agents are put back where they stand: a
    // crowd the step left as it was is at rest from now on.
    void AfterSettle();
    bool resting() const { return resting_; }

private:
    // An agent's bytes as they stood, and the polygons of its corridor.
    static constexpr int kImagePolys = 4;
    struct AgentImage {
        int index = -1;
        std::array<unsigned char, sizeof(dtCrowdAgent)> bytes{};
        std::array<dtPolyRef, kImagePolys> path{};
    };
    bool AllStanding() const;
    void TakeImages();
    bool MatchesImages() const;

    dtCrowd* crowd_ = nullptr;
    std::vector<AgentImage> images_;
    bool resting_ = false;
    std::uint64_t edits_ = 0;
    std::uint64_t restEdits_ = 0;  // edits_ when the images were last found to match
    bool checkAfterSettle_ = false;
    bool bodiless_;
    int capacity_;
    int count_ = 0;
};

}  // namespace lc
