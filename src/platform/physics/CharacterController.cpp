/*
 * Gives a code-driven character its capsule shape and hands each displacement to the PhysicsWorld,
 * keeping the resulting flags for later queries.
 */
#include "platform/physics/CharacterController.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"

namespace lc {

ColliderShape CharacterController::ShapeFor(const Vec3& lossyScale) const {
    // The axis is fixed at 1 (Y), since a character has no direction field.
    ColliderShape s = CapsuleShape(radius, height, 1, center, lossyScale);
    s.upright = true;
    return s;
}

CollisionFlags CharacterController::Move(const Vec3& displacement) {
    // Clears the stored flags too, so collisionFlags() doesn't go on reporting an earlier hit.
    if (!isActiveAndEnabled()) return lastFlags_ = {};
    lastFlags_ = world().System<PhysicsWorld>().MoveCharacter(*this, displacement);
    return lastFlags_;
}

// Offers no isTrigger, unlike the box and capsule: the constructor locks this collider solid.
void CharacterController::Describe(Fields<CharacterController>& f) {
    f.field<Vec3>("center", &CharacterController::center);
    f.field("radius", &CharacterController::radius);
    f.field("height", &CharacterController::height);
    f.field("skinWidth", &CharacterController::skinWidth);
    f.field("triggerContacts", &CharacterController::triggerContacts);
}

LC_REGISTER_COMPONENT(CharacterController)

}  // namespace lc
