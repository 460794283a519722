// Moving a character controller: collide and slide on Bullet's convex sweeps.
#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace lc {

using bullet::ToBt;
using bullet::ToVec3;
using physics_detail::PoseOf;
using physics_detail::ShapeTransform;
using physics_detail::SlotOf;

namespace {

// Enough for a wall and a corner; what is left after that is dropped.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr btScalar kMinMove = 1e-5f;
// Overlaps shallower than this are left alone.
constexpr btScalar kPenetrationSlop = 1e-3f;
// A contact normal flatter than this is floor or ceiling, not wall.
constexpr btScalar kWallNormal = 0.3f;

bool BlocksCharacter(const btBroadphaseProxy* proxy, const GameObject* self) {
    if (!(proxy->m_collisionFilterGroup & physics_group::kBlocksCharacter)) return false;
    const PhysicsSlot* s = SlotOf(proxy);
    return s && s->owner != self;
}

// The first solid surface the sweep moves into; surfaces it moves along or
// away from do not count.
struct SweepProbe final : btCollisionWorld::ClosestConvexResultCallback {
    SweepProbe(const btVector3& from, const btVector3& to, const GameObject* self)
        : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksCharacter(proxy, self_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? hit.m_hitNormalLocal
                                     : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        if (normal.dot(direction_) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }

private:
    const GameObject* self_;
    btVector3 direction_;
};

// The deepest overlap with something solid, as the horizontal push out of it.
struct PenetrationProbe final : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(const btCollisionObject* character, const GameObject* self)
        : character_(character), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksCharacter(proxy, self_); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar depth = -point.getDistance();
        if (depth <= kPenetrationSlop) return 0;
        // Bullet's normal points from the second object towards the first.
        btVector3 out = first->getCollisionObject() == character_ ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        out.setY(0);
        const btScalar flat = out.length();
        if (flat < kWallNormal) return 0;
        if (depth > deepest) {
            deepest = depth;
            push = out / flat * (depth / flat);
        }
        return 0;
    }

    btScalar deepest = 0;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject* character_;
    const GameObject* self_;
};

struct SweepHit {
    bool found = false;
    btScalar distance = 0;  // along the sweep, to touching
    btVector3 normal{0, 0, 0};
};

// The candidates of a sweep: everything whose bounds overlap the box that
// holds the capsule at both ends of its path, each swept against exactly.
// Bullet's own sweep walks its trees with a ray grown by the capsule, which
// costs a step of the cafe's movers more than the exact tests themselves;
// the box finds every object the ray would (and a few more that the exact
// test turns down), in the same order.
struct SweepCandidates final : btBroadphaseAabbCallback {
    SweepCandidates(const btConvexShape& shape, const btTransform& from, const btTransform& to, SweepProbe& probe)
        : shape_(shape), from_(from), to_(to), probe_(probe) {}

    bool process(const btBroadphaseProxy* proxy) override {
        // Touching at the start: nothing can come closer.
        if (probe_.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (probe_.needsCollision(object->getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, object->getCollisionShape(),
                                                object->getWorldTransform(), probe_, 0);
        return true;
    }

private:
    const btConvexShape& shape_;
    const btTransform& from_;
    const btTransform& to_;
    SweepProbe& probe_;
};

// Everything whose bounds overlap a box, in the order the broadphase finds it.
struct NearbySearch final : btBroadphaseAabbCallback {
    explicit NearbySearch(std::vector<const btBroadphaseProxy*>& found) : found_(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found_.push_back(proxy);
        return true;
    }

private:
    std::vector<const btBroadphaseProxy*>& found_;
};

// Those of `nearby` whose bounds overlap [low, high]. When `nearby` came from
// a box holding this one, they are exactly what the broadphase would find
// for this box alone, in the same order: its trees are walked the same way
// and only pruned less.
template <class Visit>
void ForEachOverlapping(const std::vector<const btBroadphaseProxy*>& nearby, const btVector3& low,
                        const btVector3& high, Visit visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
    for (const btBroadphaseProxy* proxy : nearby)
        if (Intersect(static_cast<const btDbvtProxy*>(proxy)->leaf->volume, box)) visit(proxy);
}

// Bullet's contactTest of `object`, among `nearby` (which must hold the
// object's box) instead of the whole broadphase: the same pairs tested the
// same way, in the same order.
void ContactTestNearby(btCollisionWorld& world, const std::vector<const btBroadphaseProxy*>& nearby,
                       btCollisionObject& object, btCollisionWorld::ContactResultCallback& probe) {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    ForEachOverlapping(nearby, low, high, [&](const btBroadphaseProxy* proxy) {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other != &object && probe.needsCollision(other->getBroadphaseHandle()))
            world.contactPairTest(&object, other, probe);
    });
}

// A sweep among `nearby` (which must hold the sweep's box), or among
// everything the broadphase finds when it is null.
SweepHit Sweep(btBroadphaseInterface& broadphase, const std::vector<const btBroadphaseProxy*>* nearby,
               const btConvexShape& shape, const btVector3& from, const btVector3& direction, btScalar length,
               const GameObject* self) {
    const btVector3 to = from + direction * length;
    SweepProbe probe(from, to, self);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    SweepCandidates candidates(shape, start, end, probe);
    btVector3 lowest = from, highest = from;
    lowest.setMin(to);
    highest.setMax(to);
    if (nearby)
        ForEachOverlapping(*nearby, lowest + low, highest + high,
                           [&](const btBroadphaseProxy* proxy) { candidates.process(proxy); });
    else
        broadphase.aabbTest(lowest + low, highest + high, candidates);
    SweepHit hit;
    if (!probe.hasHit()) return hit;
    hit.found = true;
    hit.distance = probe.m_closestHitFraction * length;
    hit.normal = probe.m_hitNormalWorld;
    return hit;
}

}  // namespace

namespace {

// Something solid that changed since a layout count overlaps a box.
struct ChangeSearch final : btBroadphaseAabbCallback {
    ChangeSearch(const GameObject* self, std::uint64_t since) : self_(self), since_(since) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!BlocksCharacter(proxy, self_)) return true;
        const PhysicsSlot* slot = SlotOf(proxy);
        found = slot->kind != PhysicsSlot::Kind::Collider || static_cast<const ColliderSlot*>(slot)->changedAt > since_;
        return !found;
    }
    bool found = false;

private:
    const GameObject* self_;
    std::uint64_t since_;
};

}  // namespace

// A move without motion only pushes the character out of what it overlaps.
// The last one found nothing to push it out of; while the character and
// everything solid that overlaps its capsule's box are as they were then,
// this one finds nothing either, however busy the rest of the cafe is.
bool PhysicsWorld::NothingNearChanged(const ColliderSlot& s) const {
    if (s.restingLayout == layoutChanges_) return true;
    if (s.changedAt > s.restingLayout || !s.sweepShape) return false;
    btVector3 low, high;
    s.sweepShape->getAabb(s.sweepObject.getWorldTransform(), low, high);
    ChangeSearch search(s.owner, s.restingLayout);
    broadphase_->aabbTest(low, high, search);
    return !search.found;
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& displacement) {
    CollisionFlags flags;
    ColliderSlot* slot = cc.slot_;
    if (!slot || !slot->active) return flags;
    SyncForQuery(*slot);
    // Code may have moved the character since then.
    SyncCollider(*slot);
    ColliderSlot& s = *slot;
    const bool still = std::fabs(displacement.y) < kMinMove &&
                       btVector3(displacement.x, 0, displacement.z).length() < kMinMove;
    if (still && s.restingLayout != 0 && s.restingVersion == s.owner->transform.version() &&
        s.restingSkin == cc.skinWidth && NothingNearChanged(s)) {
        s.moved = true;
        return flags;
    }
    const std::uint64_t layoutBefore = layoutChanges_;
    const std::uint64_t versionBefore = s.owner->transform.version();
    const GameObject* self = s.owner;
    const btScalar skin = std::max(cc.skinWidth, 0.0f);

    // The horizontal sweep capsule: the character's, less the bottom skin.
    const btScalar r = s.geometry.radius;
    const btScalar bottom = -(s.geometry.halfHeight + r);
    const btScalar top = s.geometry.halfHeight + r;
    const btScalar tall = std::max(top - (bottom + skin), 2 * r);
    const btScalar straightHalf = std::max(tall * 0.5f - r, btScalar(0));
    if (!s.sweepShape || s.sweepShape->getRadius() != r || s.sweepShape->getHalfHeight() != straightHalf) {
        s.sweepShape = std::make_unique<btCapsuleShape>(r, 2 * straightHalf);
        s.sweepObject.setCollisionShape(s.sweepShape.get());
    }
    const btVector3 lift(0, bottom + skin + tall * 0.5f, 0);

    const btVector3 start = s.object.getWorldTransform().getOrigin();
    btVector3 centre = start;

    // What the overlap test and the slides below can reach, found once in
    // the broadphase (and again only if the character is pushed out of
    // something first): the slides never go further from where they start
    // than the move's length and the skin. A little more is taken; each test
    // keeps only what overlaps its own box.
    const btScalar reach = (btVector3(displacement.x, 0, displacement.z).length() + skin) * 1.01f + 0.01f;
    btVector3 shapeLow, shapeHigh;
    s.sweepShape->getAabb(btTransform::getIdentity(), shapeLow, shapeHigh);
    btVector3 gatheredAround(0, 0, 0);
    bool gathered = false;
    const auto gatherAround = [&](const btVector3& at) {
        if (gathered && at == gatheredAround) return;
        nearby_.clear();
        NearbySearch search(nearby_);
        const btVector3 spread(reach, 0.01f, reach);
        broadphase_->aabbTest(at + shapeLow - spread, at + shapeHigh + spread, search);
        gatheredAround = at;
        gathered = true;
    };

    // Out of anything solid it overlaps (placed there by code, or a wall
    // that moved into it), sideways only; what lies within the bottom skin
    // is walked over, not pushed away from.
    for (int i = 0; i < kRecoverIterations; ++i) {
        s.sweepObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre + lift));
        gatherAround(centre + lift);
        PenetrationProbe probe(&s.sweepObject, self);
        ContactTestNearby(*dynamics_, nearby_, s.sweepObject, probe);
        if (probe.deepest <= 0) break;
        centre += probe.push;
    }
    gatherAround(centre + lift);

    // Collide and slide in the floor plane.
    btVector3 move(displacement.x, 0, displacement.z);
    btVector3 lastWall(0, 0, 0);
    for (int i = 0; i < kSlideIterations; ++i) {
        const btScalar length = move.length();
        if (length < kMinMove) break;
        const btVector3 direction = move / length;
        const SweepHit hit = Sweep(*broadphase_, &nearby_, *s.sweepShape, centre + lift, direction, length + skin, self);
        if (!hit.found) {
            centre += move;
            break;
        }
        flags.sides = true;
        const btScalar travel = std::clamp(hit.distance - skin, btScalar(0), length);
        centre += direction * travel;
        btVector3 wall(hit.normal.x(), 0, hit.normal.z());
        if (wall.length2() < 1e-8f) break;
        wall.normalize();
        move = direction * (length - travel);
        move -= wall * move.dot(wall);
        // Sliding along this wall leads back into the last one: a corner.
        if (i > 0 && move.dot(lastWall) < 0) break;
        lastWall = wall;
    }

    // Straight up or down until it touches something solid: it stands on
    // the floor, not a skin above it.
    const btScalar rise = displacement.y;
    if (std::fabs(rise) >= kMinMove) {
        const btVector3 direction(0, rise > 0 ? 1.0f : -1.0f, 0);
        const btScalar length = std::fabs(rise);
        const auto& shape = static_cast<const btConvexShape&>(*s.shape);
        const SweepHit hit = Sweep(*broadphase_, nullptr, shape, centre, direction, length, self);
        if (hit.found) {
            centre += direction * std::clamp(hit.distance, btScalar(0), length);
            (rise > 0 ? flags.above : flags.below) = true;
        } else {
            centre += direction * length;
        }
    }

    // The object goes where its capsule went.
    Transform& t = s.owner->transform;
    t.SetPosition(s.pose.position + ToVec3(centre - start));
    s.poseVersion = t.version();
    s.pose = PoseOf(t);
    MarkChanged(s);
    const bool stayed = s.poseVersion == versionBefore;
    if (!stayed) s.changedAt = ++layoutChanges_;
    s.object.setWorldTransform(ShapeTransform(s.pose, s.geometry));
    dynamics_->updateSingleAabb(&s.object);
    s.moved = true;
    const bool rested = still && stayed && layoutChanges_ == layoutBefore;
    s.restingLayout = rested ? layoutChanges_ : 0;
    s.restingVersion = rested ? s.poseVersion : 0;
    s.restingSkin = cc.skinWidth;
    return flags;
}

}  // namespace lc
