#pragma once
// What the physics keeps for each collider and rigid body: the Bullet
// objects and the values they were last built from. Only the physics
// sources include this.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/scene/Math.h"

namespace lc {

class GameObject;
class Transform;
class Rigidbody;
struct BodySlot;

// Broadphase groups. Masks decide which pairs Bullet looks at at all.
namespace physics_group {
inline constexpr int kSolid = 1 << 6;      // solid collider without a rigid body
inline constexpr int kTrigger = 1 << 7;    // trigger collider
inline constexpr int kBodyPart = 1 << 8;   // solid collider moved by a rigid body: contacts and sweeps
inline constexpr int kBody = 1 << 9;       // the simulated rigid body itself
inline constexpr int kCharacter = 1 << 10; // character controller capsule
// What a character's sweeps stop at.
inline constexpr int kBlocksCharacter = kSolid | kBodyPart | kCharacter;
}  // namespace physics_group

// World position, rotation and lossy scale of an object, read in one pass.
struct WorldPose {
    Vec3 position{0.0f};
    Quat rotation = kIdentity;
    Vec3 scale{1.0f};
    bool operator==(const WorldPose&) const = default;
};

// The fields a collider's shape is made from, as they were when the shape
// was last built. Comparing them is all a step does for a collider whose
// object stayed put, instead of building its shape again to compare that.
struct ColliderSettings {
    enum class Source : std::uint8_t { Box, Capsule, Character, Other };
    Vec3 center{0.0f};
    Vec3 size{0.0f};  // box
    float radius = 0, height = 0;  // capsule and character
    int axis = 0;  // capsule
    // Bit for bit, as the transforms compare their values: a few word
    // compares for the fifty-odd colliders a step looks at.
    bool SameAs(const ColliderSettings& o) const { return std::memcmp(this, &o, sizeof(ColliderSettings)) == 0; }
};
static_assert(sizeof(ColliderSettings) == 9 * sizeof(float), "no padding bits to compare");

// Common head of both slot kinds, reached from a Bullet object's user pointer.
struct PhysicsSlot {
    enum class Kind : std::uint8_t { Collider, Body };
    explicit PhysicsSlot(Kind k) : kind(k) {}
    Kind kind;
    GameObject* owner = nullptr;
};

struct ColliderSlot : PhysicsSlot {
    ColliderSlot() : PhysicsSlot(Kind::Collider) {}
    Collider* collider = nullptr;
    std::uint32_t serial = 0;
    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    // Character controllers: the capsule that sweeps, lifted by the skin so
    // the floor under the character never blocks it.
    std::unique_ptr<btCapsuleShape> sweepShape;
    btCollisionObject sweepObject;  // carries sweepShape into overlap tests
    ColliderShape geometry;
    // Which collider class `settings` are read from (Other: one this list
    // does not know, whose shape is built again to compare).
    ColliderSettings::Source source = ColliderSettings::Source::Other;
    ColliderSettings settings;
    // The lossy scale `geometry` was worked out for.
    Vec3 shapeScale{1.0f};
    WorldPose pose;
    // The transform version `pose` was read at (0: never read).
    std::uint64_t poseVersion = 0;
    BodySlot* body = nullptr;
    int group = 0;
    bool active = false;   // enabled and in the Bullet world
    bool moved = false;    // moved by the character since the last sync
    bool movedByBody = false;  // moved by its rigid body after this step's broadphase
    bool listedAwake = false;  // in the physics' list of awake colliders
    // The colliders' sync pass it was last woken in.
    std::uint64_t wokenInPass = 0;
    // The number of contact collections done when its pose, shape or group
    // last changed: a pair of colliders unchanged since the last collection
    // touches exactly as it did then.
    std::uint64_t changedAfter = 0;
    // The layout count when it last appeared, moved, changed shape or group.
    std::uint64_t changedAt = 0;
    // Character controllers: the layout count, transform version and skin
    // width after a move without motion that left the character where it
    // was. While they hold, and nothing it could run into changed since,
    // the next such move would find the same and is skipped.
    std::uint64_t restingLayout = 0;
    std::uint64_t restingVersion = 0;
    float restingSkin = 0;  // the skin width it stood with
    std::size_t ownIndex = 0;
    std::size_t activeIndex = 0;
};

// A rigid body's settings as its last sync took them, with the world's
// gravity and the step they were taken for, compared bit for bit.
struct BodySettings {
    float mass = 0, drag = 0, angularDrag = 0, step = 0;
    Vec3 gravity{0.0f};
    std::uint16_t flags = 0;  // kinematic, gravity and the six frozen axes
    bool SameAs(const BodySettings& o) const {
        return std::memcmp(this, &o, offsetof(BodySettings, flags)) == 0 && flags == o.flags;
    }
};

struct BodySlot : PhysicsSlot {
    BodySlot() : PhysicsSlot(Kind::Body) {}
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btSphereShape placeholder{0.05f};  // the shape of a body without a solid collider
    std::vector<ColliderSlot*> parts;
    // Settings the Bullet body was last given.
    float mass = -1, drag = -1, angularDrag = -1, dampingStep = 0;
    bool useGravity = false, kinematic = false, inWorld = false, shapeDirty = true;
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    btVector3 gravity{0, 0, 0};
    // The object's pose as read after the body last wrote it; anything else
    // means code moved the object.
    WorldPose written;
    // The object's pose at the last step and the transform version it was
    // read at: a body at rest reads nothing again.
    WorldPose readPose;
    std::uint64_t readVersion = 0;
    // `settings` and `readVersion` are what the last full sync went by
    // (false: the body was built since, its settings still to give).
    BodySettings settings;
    bool synced = false;
    // A body sleeping at rest: where Bullet predicted it from and to, and by
    // which step, the last time (see DynamicsWorld).
    bool restPredicted = false;
    btScalar restStep = 0;
    btTransform restFrom, restPrediction;
    bool active = false;
    std::size_t ownIndex = 0;
    std::size_t activeIndex = 0;
};

namespace physics_detail {
// Transform's position(), rotation() and lossyScale() together.
WorldPose PoseOf(const Transform& t);
// Where Bullet holds a collider's shape for its object's pose.
btTransform ShapeTransform(const WorldPose& pose, const ColliderShape& geometry);
inline PhysicsSlot* SlotOf(const btCollisionObject* o) { return static_cast<PhysicsSlot*>(o->getUserPointer()); }
inline PhysicsSlot* SlotOf(const btBroadphaseProxy* p) {
    return SlotOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}
// Trigger pairs and rigid-body parts only make contacts: Bullet's dynamics
// collides the rest, the pairs with a simulated body in them.
inline bool BulletCollides(const btBroadphasePair& pair) {
    const int groups = pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup;
    return !(groups & (physics_group::kTrigger | physics_group::kBodyPart));
}
}  // namespace physics_detail

}  // namespace lc
