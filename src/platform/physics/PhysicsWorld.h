#pragma once
// The physics of one World, on Bullet 3. Created on first use by the
// colliders and rigid bodies (world.System<PhysicsWorld>()).
//
// Every physics step, after the components' FixedUpdate:
//   1. colliders take their objects' world transforms and sizes; rigid
//      bodies take their settings, kinematic ones their object's pose, and
//      dynamic ones whose object was moved by code jump there;
//   2. Bullet steps once by the fixed step (no substeps);
//   3. dynamic bodies write their pose back to their objects;
//   4. the pairs that touch are found (broadphase, then the shapes' true
//      overlap) and compared with the last step;
//   5. the begin / continue / end calls are made, after all are collected.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/WorldSystem.h"
#include "platform/physics/ContactTracker.h"
#include "platform/scene/Math.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;
struct btOverlappingPairCallback;
struct btBroadphasePair;
struct btBroadphaseProxy;

namespace lc {

class World;
class GameObject;
class Collider;
class Rigidbody;
class CharacterController;
class DynamicsWorld;
struct CollisionFlags;
struct ColliderSlot;
struct BodySlot;
struct WorldPose;

class PhysicsWorld final : public WorldSystem {
public:
    static constexpr float kDefaultGravity = -9.81f;

    explicit PhysicsWorld(World& world);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    int Order() const override { return system_order::kPhysics; }
    void FixedStep(float stepSeconds) override;
    void FrameUpdate(float frameSeconds) override;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // Pairs of colliders that touched at the last step.
    std::size_t contactCount() const { return contacts_.pairCount(); }
    bool AreTouching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    // Colliders.
    void EnableCollider(Collider& c);
    void DisableCollider(Collider& c);
    void DestroyCollider(Collider& c, bool endContacts);
    void TriggerChanged(Collider& c);
    ColliderSlot& NewColliderSlot(Collider& c);
    void AddToBullet(ColliderSlot& s);
    void RemoveFromBullet(ColliderSlot& s);
    int GroupOf(const ColliderSlot& s) const;
    void Regroup(ColliderSlot& s);
    // `boundsToldLater`: the broadphase hears of this collider's bounds again
    // before its next pass (see BoundsToldLater).
    bool SyncCollider(ColliderSlot& s, bool boundsToldLater = false);
    // InTheStep: a sync just before Bullet's step, which updates the bounds
    // of every awake collider. `mover`: the character whose move asked for
    // the sync; it hears of its own bounds in that move or the next sync.
    enum class SyncBounds { Now, InTheStep };
    void SyncColliders(SyncBounds bounds, const ColliderSlot* mover = nullptr);
    void Wake(ColliderSlot& s);
    // Its pairs are tested again at the next collection.
    void MarkChanged(ColliderSlot& s);
    void SleepUnwoken();
    void SyncForQuery(const ColliderSlot& mover);

    // Rigid bodies.
    void EnableBody(Rigidbody& rb);
    void DisableBody(Rigidbody& rb);
    void DestroyBody(Rigidbody& rb);
    void Attach(ColliderSlot& c, BodySlot& b);
    void Detach(ColliderSlot& c);
    void RebuildBody(BodySlot& b);
    void SyncBody(BodySlot& b, float stepSeconds);
    void SyncBodyFully(BodySlot& b, float stepSeconds, std::uint64_t version);
    void SyncBodies(float stepSeconds);
    void WriteBackBodies();
    void ApplyExplosion(Rigidbody& rb, float force, const Vec3& center, float radius);
    Vec3 BodyVelocity(const Rigidbody& rb, bool angular) const;
    void SetBodyVelocity(Rigidbody& rb, const Vec3& v, bool angular);

    // Bullet's step, or the part of it that does anything when no rigid body is in.
    void StepBullet(float stepSeconds);

    // Character controllers.
    CollisionFlags MoveCharacter(CharacterController& cc, const Vec3& displacement);
    // Since the character came to rest, nothing solid near it changed.
    bool NothingNearChanged(const ColliderSlot& s) const;

    // Contacts.
    void CollectContacts();
    // `pair`: Bullet's pair of the two, which keeps what the test found for
    // the next collection (nullptr: a pair found apart from Bullet's).
    void TestPair(ColliderSlot& a, ColliderSlot& b, btBroadphasePair* pair = nullptr);
    void CollectMovedParts();
    void DeliverContacts();
    void EndContactsOf(ColliderSlot& s);

    World& world_;
    Vec3 gravity_{0.0f, kDefaultGravity, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    // Sets contactsMayChange_ when the broadphase makes or drops a pair.
    std::unique_ptr<btOverlappingPairCallback> pairWatch_;
    std::unique_ptr<DynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<ColliderSlot*> activeColliders_;
    // Colliders a sync woke (Bullet's ACTIVE_TAG) and may not have put back to sleep.
    std::vector<ColliderSlot*> awake_;
    std::uint64_t syncPasses_ = 0;
    // Slots of destroyed colliders, for the next ones to reuse.
    std::vector<std::unique_ptr<ColliderSlot>> spareColliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<BodySlot*> activeBodies_;
    std::vector<ColliderSlot*> movedParts_, partners_;
    // What a character's move can reach, found once for its tests.
    std::vector<const btBroadphaseProxy*> nearby_;
    ContactTracker contacts_;
    std::vector<Collider*> exitPartners_;  // kept between removals for its storage
    std::uint32_t nextSerial_ = 1;
    std::uint64_t collections_ = 0;
    bool queryPosesFresh_ = false;
    // A collider changed, or a pair came or went, since the last collection.
    bool contactsMayChange_ = true;
    // Transform::writes() when the colliders were last synced.
    std::uint64_t syncedAtWrites_ = ~std::uint64_t{0};
    // Goes up whenever a collider appears, goes, moves or changes shape: a
    // character that stood still with nothing changed around it stays put.
    std::uint64_t layoutChanges_ = 1;
};

}  // namespace lc
