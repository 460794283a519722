#pragma once
// A body moved by the simulation: gravity, collisions with solid colliders
// and other bodies, velocities and pushes. Its shape is made of the solid
// colliders on its own object (colliders on child objects stay separate).
//
// Dynamic (the default): after every physics step the body writes its pose
// to its object's transform; when code (a tween) moves the object in
// between, the body jumps to the new pose and keeps its velocity.
// Kinematic: the body follows its object's transform and pushes dynamic
// bodies out of its way; forces do nothing to it.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;
class PhysicsWorld;
struct BodySlot;

class Rigidbody : public Component {
public:
    // A body lighter than this weighs this much.
    static constexpr float kMinMass = 1e-4f;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;
    // Slow the body down: each physics step its velocity is multiplied by
    // 1 / (1 + drag * step), and its spin likewise by angularDrag.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // A frozen axis neither moves nor turns by the simulation; code may
    // still move the object.
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    // The pose the simulation holds for the body.
    Vec3 position() const;
    Quat rotation() const;

    // A push away from `center`, given at once as a change of velocity:
    // force * (1 - distance / radius) / mass along the line from the centre
    // to the body's position, nothing at `radius` and beyond. A body exactly
    // at the centre is pushed straight up. Kinematic bodies are not pushed.
    void AddExplosionForce(float force, const Vec3& center, float radius);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Fields<Rigidbody>& f);

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    BodySlot* slot_ = nullptr;
    // Velocities set before the body joined the simulation.
    Vec3 pendingVelocity_{0.0f}, pendingAngularVelocity_{0.0f};
};

}  // namespace lc
