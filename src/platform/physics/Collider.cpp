/*
 * Passes a collider's enabling, disabling, trigger changes and destruction on to the PhysicsWorld,
 * whose pointer is set on enabling; while that pointer is null, a trigger change only alters the
 * flag.
 */
#include "platform/physics/Collider.h"

#include "platform/loop/World.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace lc {

Collider::Collider(const Collider& other)
    : Component(other), center(other.center), isTrigger_(other.isTrigger_), solidOnly_(other.solidOnly_) {}

Collider::~Collider() {
    if (physics_) physics_->DestroyCollider(*this, false);
}

void Collider::SetTrigger(bool on) {
    if (solidOnly_) on = false;
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (physics_) physics_->TriggerChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return slot_ && slot_->body ? slot_->body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    physics_ = &world().System<PhysicsWorld>();
    physics_->EnableCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->DisableCollider(*this);
}

void Collider::OnDestroy() {
    // Passing true lets the partners get their exit calls; clearing the pointer afterwards keeps
    // the destructor from asking again with false.
    if (physics_) physics_->DestroyCollider(*this, true);
    physics_ = nullptr;
}

}  // namespace lc
