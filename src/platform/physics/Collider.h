#pragma once
// Base of the volumes that take part in physics: boxes, capsules and the
// character controller. A collider follows its object's world transform at
// every physics step (position, rotation, and the lossy scale applied to its
// size).
//
// Contacts: a pair of colliders in which at least one is a trigger calls
// OnTriggerEnter at the first physics step in which their shapes overlap,
// OnTriggerStay at every later step, and OnTriggerExit at the first step in
// which they no longer do, on the started, active and enabled components of
// both objects, each given the other collider. Shapes count as overlapping
// when they reach more than a millimetre into each other: a pad set exactly
// on the floor does not touch it. Two solid colliders never make contacts
// (a character slides along them, a rigid body bounces off them), and
// neither do two colliders of the same object.
//
// A collider that is disabled, or whose object is deactivated, ends its
// contacts at the next physics step. When its object is destroyed the other
// side's end call comes during the end-of-frame removal, while the collider
// can still be looked at; the destroyed object's own components get no call.
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

class PhysicsWorld;
class Rigidbody;
struct ColliderSlot;

// The shape of a collider for one scale of its object, in world units.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Capsule };
    Kind kind = Kind::Box;
    int axis = 1;               // capsule: 0 X, 1 Y, 2 Z (the object's axes)
    Vec3 halfExtents{0.5f};     // box
    float radius = 0.5f;        // capsule
    float halfHeight = 0.5f;    // capsule: half the straight part between the caps
    Vec3 offset{0.0f};          // the centre in the object's rotated frame
    bool upright = false;       // keeps world up whatever the object's rotation
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    // Shapes thinner than this stay this thin, so a collider scaled to zero
    // still has a place in the world.
    static constexpr float kMinSize = 1e-4f;

    ~Collider() override;

    // Centre of the shape in the object's own space (scaled with it).
    Vec3 center{0.0f};

    bool isTrigger() const { return isTrigger_; }
    // Takes effect at once for movement (a character is blocked by a collider
    // that has just turned solid) and at the next physics step for contacts.
    void SetTrigger(bool on);

    // The enabled Rigidbody on the same object that moves this collider, if any.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape ShapeFor(const Vec3& lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
    // A copy (from a template) carries the settings, never the physics state.
    Collider(const Collider& other);
    // A character controller is always solid.
    void LockSolid() { solidOnly_ = true; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    ColliderSlot* slot_ = nullptr;
    bool isTrigger_ = false;
    bool solidOnly_ = false;
};

}  // namespace lc
