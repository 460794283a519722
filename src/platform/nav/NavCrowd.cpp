/*
 * Pairs Detour's agent records with the CrowdStep that moves them: slots are handed out and freed
 * through the crowd, while Update runs the step over pointers to those records. Both exist or
 * neither does, and valid() must hold before an agent or its corners are read.
 */
#include "platform/nav/NavCrowd.h"

#include "platform/nav/CrowdStep.h"
#include "platform/nav/NavMesh.h"

namespace lc {

namespace {
// The largest agent Detour's placement of a new agent is sized for.
constexpr float kPlacementAgentRadius = 1.0f;
}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, bool bodiless, int capacity) : mesh_(mesh), bodiless_(bodiless), capacity_(capacity) {
    crowd_ = dtAllocCrowd();
    if (crowd_ && crowd_->init(capacity, kPlacementAgentRadius, &mesh.mesh()))
        step_ = std::make_unique<CrowdStep>(capacity, *crowd_->getObstacleAvoidanceParams(0));
    // A failed setup leaves capacity 0, so full() holds and Add returns -1.
    if (!step_ || !step_->valid()) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        step_.reset();
        capacity_ = 0;
        return;
    }
    slots_.reserve(static_cast<std::size_t>(capacity));
    for (int i = 0; i < capacity; ++i) slots_.push_back(crowd_->getEditableAgent(i));
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::Add(const Vec3& position, const dtCrowdAgentParams& params) {
    if (!crowd_ || full()) return -1;
    const int index = crowd_->addAgent(&position.x, &params);
    if (index < 0) return -1;
    ++count_;
    // A freed slot can be given out again: corners kept for its former agent must not serve the
    // new one.
    step_->corners().Forget(index);
    return index;
}

void NavCrowd::Remove(int index) {
    if (!crowd_ || index < 0) return;
    crowd_->removeAgent(index);
    --count_;
}

void NavCrowd::FindCorners(int index) {
    step_->corners().Find(index, edit(index), mesh_.query(), mesh_.filter());
}

bool NavCrowd::Update(float seconds) {
    if (!crowd_ || count_ == 0) return false;
    // The whole capacity is passed because removals leave gaps: with slots 0 and 2 in use count_
    // is 2, yet slot 2 must be reached.
    return step_->Run(slots_.data(), capacity_, mesh_.query(), mesh_.filter(), seconds);
}

std::int64_t NavCrowd::cornerSearches() const { return step_ ? step_->corners().searches() : 0; }
std::int64_t NavCrowd::velocitySamplings() const { return step_ ? step_->avoidance().samplings() : 0; }

}  // namespace lc
