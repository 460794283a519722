/*
 * Takes a walker's orders and answers whether its way is still being looked up; the walking itself
 * happens elsewhere. Enabling hands the agent to NavSystem, and disabling or destroying it takes
 * it out again. SetDestination only records the target and raises a flag, whereas ResetPath and
 * Warp call the system at once if there is one.
 */
#include "platform/nav/NavMeshAgent.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/loop/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavSystem.h"
#include "platform/sceneio/Registry.h"

namespace lc {

// Members not listed here start from their in-class defaults, so system_ is null and crowdIndex_
// is -1; a new setting must be added by hand.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      height(other.height),
      radius(other.radius),
      stoppingDistance(other.stoppingDistance),
      isStopped(other.isStopped) {}

NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->RemoveAgent(*this);
}

void NavMeshAgent::Describe(Fields<NavMeshAgent>& f) {
    f.field("speed", &NavMeshAgent::speed);
    f.field("acceleration", &NavMeshAgent::acceleration);
    f.field("angularSpeed", &NavMeshAgent::angularSpeed);
    f.field("height", &NavMeshAgent::height);
    f.field("radius", &NavMeshAgent::radius);
    f.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
}

LC_REGISTER_COMPONENT(NavMeshAgent)

void NavMeshAgent::OnEnable() { world().System<NavSystem>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (system_) system_->RemoveAgent(*this);
}

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavMeshAgent::SetDestination(const Vec3& target) {
    // NaN equals nothing, so a NaN target gets past this test to the check below. After ResetPath
    // the same point counts as new, because hasDestination_ is false.
    if (hasDestination_ && target == destination_) return;
    if (!Finite(target)) {
        spdlog::error("navigation: \"{}\" was sent to ({}, {}, {}); it keeps its destination", gameObject().Path(),
                      target.x, target.y, target.z);
        return;
    }
    destination_ = target;
    hasDestination_ = true;
    stuckTimes_ = 0;
    requestPending_ = true;
    // Until the way is looked up, the straight line is all that is known.
    remaining_ = glm::distance(transform().position(), target);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    if (system_) system_->ClearPath(*this);
    requestPending_ = false;
    moving_ = false;
    velocity_ = Vec3(0.0f);
    remaining_ = 0.0f;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!Finite(position)) {
        spdlog::error("navigation: \"{}\" was warped to ({}, {}, {}); it stays where it is", gameObject().Path(),
                      position.x, position.y, position.z);
        return false;
    }
    if (system_) return system_->WarpAgent(*this, position);
    // With no system the object still moves, so false here does not mean it stayed put, as it does
    // above.
    transform().SetPosition(position);
    return false;
}

bool NavMeshAgent::pathPending() const {
    // Tested before requestPending_, so a caller waiting on a failed placement is not kept
    // waiting.
    if (!system_ || placementFailed_) return false;
    if (requestPending_) return true;
    if (!crowd_) return false;
    // Detour's own re-planning, should it ever start one.
    const unsigned char state = crowd_->agent(crowdIndex_).targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace lc
