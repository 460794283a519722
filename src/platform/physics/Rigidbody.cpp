/*
 * Joins a component to its world's PhysicsWorld and passes its calls on, answering from its own
 * fields when it has no slot there. Enabling looks the system up, and the velocity calls and
 * pushes reach the simulation through that pointer. Before that, velocities are only stored, and
 * the pose is read from the object's transform.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/loop/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sceneio/Registry.h"

namespace lc {

// Velocities are read through the getters, so a copy of a moving body starts with its simulated
// velocity, not the last one set. physics_ and slot_ stay null: the copy must not share the
// other's slot.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      freezePositionX(other.freezePositionX),
      freezePositionY(other.freezePositionY),
      freezePositionZ(other.freezePositionZ),
      freezeRotationX(other.freezeRotationX),
      freezeRotationY(other.freezeRotationY),
      freezeRotationZ(other.freezeRotationZ),
      pendingVelocity_(other.velocity()),
      pendingAngularVelocity_(other.angularVelocity()) {}

// Does the removal when OnDestroy has not run; after OnDestroy the pointer is null, so DestroyBody
// is not called a second time.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->DestroyBody(*this);
}

void Rigidbody::OnEnable() {
    physics_ = &world().System<PhysicsWorld>();
    physics_->EnableBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->DisableBody(*this);
}

void Rigidbody::OnDestroy() {
    if (physics_) physics_->DestroyBody(*this);
    physics_ = nullptr;
}

Vec3 Rigidbody::velocity() const {
    return physics_ && slot_ ? physics_->BodyVelocity(*this, false) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    pendingVelocity_ = v;
    if (physics_ && slot_) physics_->SetBodyVelocity(*this, v, false);
}

Vec3 Rigidbody::angularVelocity() const {
    return physics_ && slot_ ? physics_->BodyVelocity(*this, true) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    pendingAngularVelocity_ = w;
    if (physics_ && slot_) physics_->SetBodyVelocity(*this, w, true);
}

Vec3 Rigidbody::position() const {
    // A slot may have no Bullet body, hence the second test; the transform answers then.
    if (slot_ && slot_->body) return bullet::ToVec3(slot_->body->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (slot_ && slot_->body) return bullet::ToQuat(slot_->body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius) {
    // Without a slot the push is dropped, not kept as a set velocity is.
    if (physics_ && slot_) physics_->ApplyExplosion(*this, force, center, radius);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.field("mass", &Rigidbody::mass);
    f.field("drag", &Rigidbody::drag);
    f.field("angularDrag", &Rigidbody::angularDrag);
    f.field("useGravity", &Rigidbody::useGravity);
    f.field("isKinematic", &Rigidbody::isKinematic);
    f.field("freezePositionX", &Rigidbody::freezePositionX);
    f.field("freezePositionY", &Rigidbody::freezePositionY);
    f.field("freezePositionZ", &Rigidbody::freezePositionZ);
    f.field("freezeRotationX", &Rigidbody::freezeRotationX);
    f.field("freezeRotationY", &Rigidbody::freezeRotationY);
    f.field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

LC_REGISTER_COMPONENT(Rigidbody)

}  // namespace lc
