#include "platform/nav/NavCrowd.h"

#include <cstring>

#include "platform/nav/NavMesh.h"

namespace lc {

namespace {
// The largest agent the crowd's neighbour grid is sized for; larger ones
// still work, only their neighbour look-ups cost a little more.
constexpr float kGridAgentRadius = 1.0f;
}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, bool bodiless, int capacity) : bodiless_(bodiless), capacity_(capacity) {
    images_.reserve(static_cast<std::size_t>(capacity));
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kGridAgentRadius, &mesh.mesh())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        capacity_ = 0;
        return;
    }
    // Sidestepping one another: a medium sampling, enough for people in a
    // cafe and cheap enough for a phone (finer samplings jam no less here).
    // No preference for passing on one side: it made a helper walking down
    // the row of seated customers, pressed against the desks, push into one
    // of them until it gave up and walked through, rather than go round it
    // on the free side. Walkers heed whom they would meet
    // within 2 s, not Detour's 2.5 s: less creeping behind a seated customer
    // while the cafe earns as it was priced for (a 1 s look unjams more, but
    // a bought-out cafe then comes a minute and a half sooner).
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    avoid.weightSide = 0.0f;
    avoid.horizTime = 2.0f;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::Add(const Vec3& position, const dtCrowdAgentParams& params) {
    if (!crowd_ || full()) return -1;
    const int index = crowd_->addAgent(&position.x, &params);
    if (index >= 0) ++count_;
    resting_ = false;
    return index;
}

void NavCrowd::Remove(int index) {
    if (!crowd_ || index < 0) return;
    crowd_->removeAgent(index);
    --count_;
    resting_ = false;
}

bool NavCrowd::Update(float seconds) {
    checkAfterSettle_ = false;
    if (!crowd_ || count_ == 0) return false;
    if (resting_ && (edits_ == restEdits_ || MatchesImages())) {
        restEdits_ = edits_;
        return false;
    }
    resting_ = false;
    if (AllStanding()) {
        TakeImages();
        checkAfterSettle_ = true;
    }
    crowd_->update(seconds, nullptr);
    return true;
}

void NavCrowd::AfterSettle() {
    if (!checkAfterSettle_) return;
    checkAfterSettle_ = false;
    resting_ = MatchesImages();
    restEdits_ = edits_;
}

// Standing: no target, no speed, a corridor short enough to keep whole.
// Detour's step leaves such an agent alone (the navigation keeps it out of
// the step's walking state); with nobody walking, the step changes nothing.
bool NavCrowd::AllStanding() const {
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
        const dtCrowdAgent& ag = *crowd_->getAgent(i);
        if (!ag.active) continue;
        if (ag.targetState != DT_CROWDAGENT_TARGET_NONE) return false;
        if (ag.params.updateFlags != 0 || ag.corridor.getPathCount() > kImagePolys)
            return false;
        for (int k = 0; k < 3; ++k)
            if (ag.vel[k] != 0.0f || ag.nvel[k] != 0.0f || ag.dvel[k] != 0.0f) return false;
    }
    return true;
}

void NavCrowd::TakeImages() {
    images_.clear();
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
        const dtCrowdAgent& ag = *crowd_->getAgent(i);
        if (!ag.active) continue;
        AgentImage& image = images_.emplace_back();
        image.index = i;
        std::memcpy(image.bytes.data(), static_cast<const void*>(&ag), sizeof(dtCrowdAgent));
        std::memcpy(image.path.data(), ag.corridor.getPath(),
                    sizeof(dtPolyRef) * static_cast<std::size_t>(ag.corridor.getPathCount()));
    }
}

// The same agents in the same slots, bit for bit, but for the time since
// each last planned a path: Detour counts it up for every agent and reads
// it only for one that has a target, and a new target starts it from zero.
bool NavCrowd::MatchesImages() const {
    std::size_t next = 0;
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
        const dtCrowdAgent& ag = *crowd_->getAgent(i);
        if (!ag.active) continue;
        if (next == images_.size() || images_[next].index != i) return false;
        const AgentImage& image = images_[next++];
        const auto* now = reinterpret_cast<const unsigned char*>(&ag);
        const auto replanAt = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&ag.targetReplanTime) - now);
        const std::size_t afterReplan = replanAt + sizeof(float);
        if (std::memcmp(now, image.bytes.data(), replanAt) != 0 ||
            std::memcmp(now + afterReplan, image.bytes.data() + afterReplan, sizeof(dtCrowdAgent) - afterReplan) != 0)
            return false;
        const int n = ag.corridor.getPathCount();
        if (n > kImagePolys ||
            std::memcmp(image.path.data(), ag.corridor.getPath(), sizeof(dtPolyRef) * static_cast<std::size_t>(n)) != 0)
            return false;
    }
    return next == images_.size();
}

}  // namespace lc
