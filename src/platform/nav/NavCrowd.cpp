#include "platform/nav/NavCrowd.h"

#include "platform/nav/NavMesh.h"

namespace lc {

namespace {
// The largest agent the crowd's neighbour grid is sized for; larger ones
// still work, only their neighbour look-ups cost a little more.
constexpr float kGridAgentRadius = 1.0f;
}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, bool bodiless, int capacity) : bodiless_(bodiless), capacity_(capacity) {
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kGridAgentRadius, &mesh.mesh())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        capacity_ = 0;
        return;
    }
    // Sidestepping one another: a medium sampling, enough for people in a
    // cafe and cheap enough for a phone.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::Add(const Vec3& position, const dtCrowdAgentParams& params) {
    if (!crowd_ || full()) return -1;
    const int index = crowd_->addAgent(&position.x, &params);
    if (index >= 0) ++count_;
    return index;
}

void NavCrowd::Remove(int index) {
    if (!crowd_ || index < 0) return;
    crowd_->removeAgent(index);
    --count_;
}

void NavCrowd::Update(float seconds) {
    if (crowd_ && count_ > 0) crowd_->update(seconds, nullptr);
}

}  // namespace lc
