#include <algorithm>
#include <cmath>

#include "platform/input/InputService.h"
#include "platform/loop/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/GameObject.h"
#include "player/Controller_Player.h"

namespace lc {

namespace {

Vec3 Normalized(const Vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vec3(0.0f);
}

bool IsZero(const Vec3& v) { return glm::dot(v, v) < 1e-10f; }

}  // namespace

void Controller_Player::FixedUpdate() {
    if (isMovement) return;
    KeyboardMovement();
    MouseMovement();
}

// Keys map straight onto the floor: right is +x, up is +z, whatever the
// camera shows. Two keys together walk diagonally at the speed of one.
void Controller_Player::KeyboardMovement() {
    MovementVector = Normalized(Vec3(Input::GetAxisRaw("Horizontal"), 0.0f, Input::GetAxisRaw("Vertical")));
    MoveAlong(MovementVector);
    if (!IsZero(MovementVector)) TurnTowardMovement();
}

// A virtual stick anchored where the finger went down: the character walks
// from the touch-down point toward the finger at full speed, however far the
// finger has gone, once it has gone past the threshold. The anchor is the
// touch-down point even when the finger moved on before this step saw it go
// down (a frame without a physics step): else the stick would read the drag
// from the wrong place and walk the other way.
void Controller_Player::MouseMovement() {
    if (Input::GetMouseButtonDown(0)) {
        MouseStart = Input::mouseDownPosition();
        return;
    }
    if (!Input::GetMouseButton(0)) return;
    const Vec3 pointer = Input::mousePosition();
    MouseStartToCurrentDistance = glm::distance(MouseStart, pointer);
    if (!(TouchMovementThreshold < MouseStartToCurrentDistance)) return;
    MovementVector = Normalized(Vec3(pointer.x - MouseStart.x, 0.0f, pointer.y - MouseStart.y));
    MoveAlong(MovementVector);
    if (!IsZero(MovementVector)) TurnTowardMovement();
}

void Controller_Player::MoveAlong(const Vec3& direction) {
    if (lc::CharacterController* mover = CharacterController.get())
        mover->Move(direction * movementSpeed * Time::fixedDeltaTime());
}

// The character swings round toward where it walks, at most rotationSpeed
// degrees a second and the shorter way, and faces it exactly once the rest
// of the turn fits in one step.
void Controller_Player::TurnTowardMovement() {
    const Quat target = LookRotation(MovementVector, Vec3(0, 1, 0));
    const Quat current = transform().rotation();
    const float m = std::min(std::abs(glm::dot(current, target)), 1.0f);
    const float angle = m > 0.999999f ? 0.0f : glm::degrees(2.0f * std::acos(m));
    const float t = angle == 0.0f ? 1.0f : std::min(1.0f, rotationSpeed * Time::fixedDeltaTime() / angle);
    transform().SetRotation(t >= 1.0f ? target : glm::slerp(current, target, t));
}

}  // namespace lc
