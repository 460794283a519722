#include "app/autoplay/AutoplayWalker.h"

#include <cmath>

#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/nav/NavSystem.h"

namespace lc {

namespace {

float FloorDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

void AutoplayWalker::LetGo(InputService& input) {
    if (holding_) input.PointerUp();
    holding_ = false;
}

bool AutoplayWalker::Steer(InputService& input, const Vec3& player, const std::optional<Vec3>& goal, float near) {
    if (!goal || FloorDistance(player, *goal) <= near) {
        LetGo(input);
        return false;
    }
    const double now = world_.clock().time;
    if (now - plannedAt_ >= kReplanSeconds || FloorDistance(planned_, *goal) > 0.25f) {
        path_ = world_.System<NavSystem>().CalculatePath(player, *goal);
        nextCorner_ = 0;
        planned_ = *goal;
        plannedAt_ = now;
    }
    // Corners are followed in order, and one reached stays behind: the path
    // starts where the player stood, and heading back to every corner left
    // more than a step behind would walk it to and fro on the spot.
    while (nextCorner_ < path_.size() && FloorDistance(player, path_[nextCorner_]) <= kCornerReached) ++nextCorner_;
    // Straight for the goal past the last corner.
    const Vec3 toward = nextCorner_ < path_.size() ? path_[nextCorner_] : *goal;
    Vec2 push(toward.x - player.x, toward.z - player.z);
    const float length = glm::length(push);
    if (length < 1e-4f) return true;
    push *= kPush / length;
    if (FloorDistance(player, lastMoved_) > 0.02f) {
        lastMoved_ = player;
        lastMovedAt_ = now;
    }
    if (holding_ && now - lastMovedAt_ > kCaughtSeconds && now >= sidestepUntil_) {
        sidestepUntil_ = now + kSidestepSeconds;
        sidestepSide_ = -sidestepSide_;
        lastMovedAt_ = now;
    }
    if (now < sidestepUntil_) push = Vec2(-push.y, push.x) * sidestepSide_;
    if (holding_ && now - lastMovedAt_ > kRetouchSeconds && now - lastRetouchAt_ > kCaughtSeconds) {
        LetGo(input);
        lastRetouchAt_ = now;
        return true;
    }
    // Right on the screen walks +x and up walks +z, as the stick reads it.
    if (!holding_) {
        input.PointerDown(Vec2(kStickX, kStickY));
        holding_ = true;
        return true;  // the touch-down frame anchors the stick
    }
    input.PointerMove(Vec2(kStickX + push.x, kStickY + push.y));
    return true;
}

}  // namespace lc
