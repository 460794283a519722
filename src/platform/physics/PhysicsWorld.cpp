#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/loop/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace lc {

using bullet::ToBt;
using bullet::ToQuat;
using bullet::ToVec3;
using physics_detail::PoseOf;
using physics_detail::ClassifyOverlap;
using physics_detail::Overlap;
using physics_detail::ShapeTransform;
using physics_detail::SlotOf;
namespace group = physics_group;

namespace physics_detail {

WorldPose PoseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

btTransform ShapeTransform(const WorldPose& pose, const ColliderShape& geometry) {
    const Quat rotation = glm::normalize(pose.rotation);
    const Vec3 centre = pose.position + rotation * geometry.offset;
    return btTransform(geometry.upright ? btQuaternion::getIdentity() : ToBt(rotation), ToBt(centre));
}

}  // namespace physics_detail

namespace {

// Bullet rounds a box's edges by its margin; a thin one keeps contacts close
// to the true box.
constexpr float kBoxMargin = 0.01f;

ColliderSettings::Source SourceOf(const Collider& c) {
    if (dynamic_cast<const CharacterController*>(&c)) return ColliderSettings::Source::Character;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderSettings::Source::Capsule;
    if (dynamic_cast<const BoxCollider*>(&c)) return ColliderSettings::Source::Box;
    return ColliderSettings::Source::Other;
}

ColliderSettings SettingsOf(const ColliderSlot& s) {
    ColliderSettings out;
    out.center = s.collider->center;
    switch (s.source) {
        case ColliderSettings::Source::Box: out.size = static_cast<const BoxCollider*>(s.collider)->size; break;
        case ColliderSettings::Source::Capsule: {
            const auto* c = static_cast<const CapsuleCollider*>(s.collider);
            out.radius = c->radius;
            out.height = c->height;
            out.axis = static_cast<int>(c->direction);
            break;
        }
        case ColliderSettings::Source::Character: {
            const auto* c = static_cast<const CharacterController*>(s.collider);
            out.radius = c->radius;
            out.height = c->height;
            break;
        }
        case ColliderSettings::Source::Other: break;
    }
    return out;
}

// The bits that differ between two values, word by word: none for equal bits.
std::uint32_t Diff(float a, float b) { return std::bit_cast<std::uint32_t>(a) ^ std::bit_cast<std::uint32_t>(b); }
// A vector's three floats as a word and a half.
std::uint64_t Diff(const Vec3& a, const Vec3& b) {
    static_assert(sizeof(Vec3) == 12, "three floats, no padding");
    std::uint64_t a01, b01;
    std::uint32_t a2, b2;
    std::memcpy(&a01, &a.x, sizeof a01);
    std::memcpy(&b01, &b.x, sizeof b01);
    std::memcpy(&a2, &a.z, sizeof a2);
    std::memcpy(&b2, &b.z, sizeof b2);
    return (a01 ^ b01) | (a2 ^ b2);
}

// SettingsOf(s).SameAs(s.settings) without building the settings: only the
// fields of the collider's own class are read (the others stay zero in both),
// bit for bit. Every step asks it of every collider that stayed put.
// Inline wherever it is asked: the loop over every collider is most of its cost.
[[gnu::always_inline]] inline bool SameSettings(const ColliderSlot& s) {
    const ColliderSettings& was = s.settings;
    const std::uint64_t centre = Diff(s.collider->center, was.center);
    switch (s.source) {
        case ColliderSettings::Source::Box:
            return (centre | Diff(static_cast<const BoxCollider*>(s.collider)->size, was.size)) == 0;
        case ColliderSettings::Source::Capsule: {
            const auto* capsule = static_cast<const CapsuleCollider*>(s.collider);
            return (centre | Diff(capsule->radius, was.radius) | Diff(capsule->height, was.height)) == 0 &&
                   static_cast<int>(capsule->direction) == was.axis;
        }
        case ColliderSettings::Source::Character: {
            const auto* character = static_cast<const CharacterController*>(s.collider);
            return (centre | Diff(character->radius, was.radius) | Diff(character->height, was.height)) == 0;
        }
        case ColliderSettings::Source::Other: break;
    }
    return SettingsOf(s).SameAs(was);
}

// Pairs the groups allow, never two parts of the same object.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const PhysicsSlot* sa = SlotOf(a);
        const PhysicsSlot* sb = SlotOf(b);
        return !sa || !sb || sa->owner != sb->owner;
    }
};

// Hears of every pair the broadphase makes or drops.
struct PairWatch final : btOverlappingPairCallback {
    explicit PairWatch(bool& changed) : changed_(changed) {}
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override {
        changed_ = true;
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*, btDispatcher*) override {
        changed_ = true;
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override { changed_ = true; }

private:
    bool& changed_;
};

// Bullet's dynamics spends no time on the pairs that only make contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (physics_detail::BulletCollides(pair)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

int MaskOf(int g) {
    switch (g) {
        case group::kSolid: return group::kTrigger | group::kBody;
        case group::kTrigger: return group::kSolid | group::kTrigger | group::kBodyPart | group::kCharacter;
        case group::kBodyPart: return group::kTrigger;
        case group::kBody: return group::kSolid | group::kBody | group::kCharacter;
        case group::kCharacter: return group::kTrigger | group::kBody;
        default: return 0;
    }
}

void ThinMargin(btBoxShape& box) { box.setMargin(std::min(box.getMargin(), btScalar(kBoxMargin))); }

void MakeBox(void* at, const ColliderShape& geometry) {
    ThinMargin(*new (at) btBoxShape(ToBt(geometry.halfExtents)));
}

void MakeCapsule(void* at, const ColliderShape& geometry) {
    const btScalar straight = 2 * geometry.halfHeight;
    switch (geometry.axis) {
        case 0: new (at) btCapsuleShapeX(geometry.radius, straight); break;
        case 2: new (at) btCapsuleShapeZ(geometry.radius, straight); break;
        default: new (at) btCapsuleShape(geometry.radius, straight); break;
    }
}

std::unique_ptr<btConvexInternalShape> NewShape(const ColliderShape& geometry) {
    std::unique_ptr<btConvexInternalShape> shape;
    if (geometry.kind == ColliderShape::Kind::Box) {
        auto box = std::make_unique<btBoxShape>(ToBt(geometry.halfExtents));
        ThinMargin(*box);
        shape = std::move(box);
    } else if (geometry.axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(geometry.radius, 2 * geometry.halfHeight);
    } else if (geometry.axis == 2) {
        shape = std::make_unique<btCapsuleShapeZ>(geometry.radius, 2 * geometry.halfHeight);
    } else {
        shape = std::make_unique<btCapsuleShape>(geometry.radius, 2 * geometry.halfHeight);
    }
    return shape;
}

// A new size of the same kind of shape is built where the old one was:
// Bullet's objects keep pointing at it and nothing is allocated.
bool ResizeInPlace(btConvexInternalShape& shape, const ColliderShape& from, const ColliderShape& to) {
    if (from.kind != to.kind || (to.kind == ColliderShape::Kind::Capsule && from.axis != to.axis)) return false;
    void* at = &shape;
    shape.~btConvexInternalShape();
    if (to.kind == ColliderShape::Kind::Box)
        MakeBox(at, to);
    else
        MakeCapsule(at, to);
    return true;
}

// Bullet's damping multiplies velocity by (1 - d)^step; drag here means
// 1 / (1 + drag * step) per step.
btScalar DampingFor(float drag, float step) {
    if (drag <= 0 || step <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

// Shapes that only touch, or overlap by less than this, are not in contact:
// a volume set exactly on the floor would otherwise flicker in and out of
// contact with it from rounding alone.
constexpr btScalar kOverlapSlop = 1e-3f;

// What a trigger pair of Bullet's found at the last collection, kept in the
// pair's spare word (Bullet sets it to 0 when it makes the pair and reads it
// nowhere): a pair that stayed put answers without a search of the last list.
constexpr int kPairUntested = 0;
constexpr int kPairApart = 1;
constexpr int kPairTouching = 2;

// The bounds the broadphase was last told, which every collider's sync
// brings up to date before a collection.
bool BoundsMeet(const ColliderSlot& a, const ColliderSlot& b) {
    const btBroadphaseProxy* p = a.object.getBroadphaseHandle();
    const btBroadphaseProxy* q = b.object.getBroadphaseHandle();
    return TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax);
}

struct OverlapProbe final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < -kOverlapSlop) touching = true;
        return 0;
    }
};

template <class T>
void SwapRemove(std::vector<T*>& list, T& item, std::size_t T::*index) {
    const std::size_t i = item.*index;
    list[i] = list.back();
    list[i]->*index = i;
    list.pop_back();
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    pairFilter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    pairWatch_ = std::make_unique<PairWatch>(contactsMayChange_);
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(pairWatch_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->WatchAwake(awake_);
    dynamics_->setGravity(ToBt(gravity_));
    // Colliders update their own bounds when they move.
    dynamics_->setForceUpdateAllAabbs(false);
    colliders_.reserve(256);
    movedParts_.reserve(64);
    partners_.reserve(64);
    nearby_.reserve(64);
    activeColliders_.reserve(256);
    awake_.reserve(256);
    spareColliders_.reserve(64);
    bodies_.reserve(64);
    activeBodies_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally go first; whatever is left leaves Bullet's world
    // before that world goes.
    for (BodySlot* b : activeBodies_)
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    for (ColliderSlot* c : activeColliders_) dynamics_->removeCollisionObject(&c->object);
    for (auto& c : colliders_) {
        c->collider->slot_ = nullptr;
        c->collider->physics_ = nullptr;
    }
    for (auto& b : bodies_) {
        b->rigidbody->slot_ = nullptr;
        b->rigidbody->physics_ = nullptr;
    }
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(ToBt(g));
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    return a.slot_ && b.slot_ && contacts_.WasTouching(a.slot_->serial, b.slot_->serial);
}

// ---- the step -------------------------------------------------------------

void PhysicsWorld::FixedStep(float stepSeconds) {
    // Every collider this sync wakes has its bounds updated again in the
    // step, by Bullet's pass over the awake ones.
    SyncColliders(SyncBounds::InTheStep);
    SyncBodies(stepSeconds);
    StepBullet(stepSeconds);
    WriteBackBodies();
    CollectContacts();
    DeliverContacts();
    queryPosesFresh_ = false;
}

// Without a rigid body in it, Bullet's step has nothing to move, solve or put
// to sleep, and goes through every collider three times to find that out: in
// the cafe at rest, more than the rest of the physics. What it still does for
// the colliders, their bounds and the broadphase's pairs, is done here by the
// same calls in the same order, so the pairs are found as by the whole step.
void PhysicsWorld::StepBullet(float stepSeconds) {
    if (dynamics_->getNonStaticRigidBodies().size() > 0 || dynamics_->getNumConstraints() > 0 ||
        btFuzzyZero(stepSeconds)) {
        dynamics_->stepSimulation(stepSeconds, 0, stepSeconds);
        return;
    }
    dynamics_->UpdateAwakeBounds();
    dynamics_->computeOverlappingPairs();
}

void PhysicsWorld::FrameUpdate(float) { queryPosesFresh_ = false; }

void PhysicsWorld::SyncForQuery(const ColliderSlot& mover) {
    if (!queryPosesFresh_) SyncColliders(SyncBounds::Now, &mover);
}

namespace {

void Call(Component& c, ContactTracker::Phase phase, Collider& other) {
    switch (phase) {
        case ContactTracker::Phase::Enter: c.OnTriggerEnter(other); break;
        case ContactTracker::Phase::Stay: c.OnTriggerStay(other); break;
        case ContactTracker::Phase::Exit: c.OnTriggerExit(other); break;
    }
}

// Every call checks again: an earlier handler may have hidden, disabled or
// destroyed anything. Components added meanwhile wait for the next step.
void DeliverTo(Collider& receiver, ContactTracker::Phase phase, Collider& other) {
    GameObject& o = receiver.gameObject();
    const auto& comps = o.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        if (o.destroyPending()) return;
        Component* c = comps[i].get();
        // isActiveAndEnabled() spelled out inline: the component is one of o's.
        if (c->started() && c->enabled() && o.activeInHierarchy()) Call(*c, phase, other);
    }
}

}  // namespace

// ---- colliders ------------------------------------------------------------

ColliderSlot& PhysicsWorld::NewColliderSlot(Collider& c) {
    // A slot left by a destroyed collider starts again exactly as a new
    // one; its shape is kept when the new geometry is of the same kind.
    std::unique_ptr<ColliderSlot> owned;
    std::unique_ptr<btConvexInternalShape> keptShape;
    ColliderShape keptGeometry;
    if (spareColliders_.empty()) {
        owned = std::make_unique<ColliderSlot>();
    } else {
        owned = std::move(spareColliders_.back());
        spareColliders_.pop_back();
        keptShape = std::move(owned->shape);
        keptGeometry = owned->geometry;
        std::destroy_at(owned.get());
        std::construct_at(owned.get());
    }
    ColliderSlot& s = *owned;
    s.collider = &c;
    s.owner = &c.gameObject();
    s.serial = nextSerial_++;
    s.source = SourceOf(c);
    s.settings = SettingsOf(s);
    s.poseVersion = s.owner->transform.version();
    s.pose = PoseOf(s.owner->transform);
    s.geometry = c.ShapeFor(s.pose.scale);
    s.shapeScale = s.pose.scale;
    if (keptShape && ResizeInPlace(*keptShape, keptGeometry, s.geometry))
        s.shape = std::move(keptShape);
    else
        s.shape = NewShape(s.geometry);
    s.object.setCollisionShape(s.shape.get());
    s.object.setUserPointer(static_cast<PhysicsSlot*>(&s));
    s.object.setWorldTransform(ShapeTransform(s.pose, s.geometry));
    s.ownIndex = colliders_.size();
    colliders_.push_back(std::move(owned));
    c.slot_ = &s;
    return s;
}

int PhysicsWorld::GroupOf(const ColliderSlot& s) const {
    if (dynamic_cast<const CharacterController*>(s.collider)) return group::kCharacter;
    if (s.collider->isTrigger()) return group::kTrigger;
    return s.body ? group::kBodyPart : group::kSolid;
}

void PhysicsWorld::AddToBullet(ColliderSlot& s) {
    s.changedAt = ++layoutChanges_;
    s.group = GroupOf(s);
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.group == group::kTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object.setCollisionFlags(flags);
    s.object.forceActivationState(ISLAND_SLEEPING);
    MarkChanged(s);
    int mask = MaskOf(s.group);
    if (s.group == group::kCharacter && !static_cast<const CharacterController*>(s.collider)->triggerContacts)
        mask &= ~group::kTrigger;
    dynamics_->addCollisionObject(&s.object, s.group, mask);
}

void PhysicsWorld::RemoveFromBullet(ColliderSlot& s) {
    ++layoutChanges_;
    contactsMayChange_ = true;
    dynamics_->removeCollisionObject(&s.object);
}

void PhysicsWorld::Regroup(ColliderSlot& s) {
    if (!s.active || GroupOf(s) == s.group) return;
    RemoveFromBullet(s);
    AddToBullet(s);
}

void PhysicsWorld::EnableCollider(Collider& c) {
    ColliderSlot& s = c.slot_ ? *c.slot_ : NewColliderSlot(c);
    if (s.active) return;
    SyncCollider(s);
    AddToBullet(s);
    s.active = true;
    s.activeIndex = activeColliders_.size();
    activeColliders_.push_back(&s);
    if (s.group != group::kCharacter)
        if (Rigidbody* rb = s.owner->GetComponent<Rigidbody>(); rb && rb->slot_ && rb->slot_->active)
            Attach(s, *rb->slot_);
}

void PhysicsWorld::DisableCollider(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s || !s->active) return;
    RemoveFromBullet(*s);
    s->active = false;
    SwapRemove(activeColliders_, *s, &ColliderSlot::activeIndex);
    if (s->listedAwake) {
        awake_.erase(std::find(awake_.begin(), awake_.end(), s));
        s->listedAwake = false;
    }
    if (s->body) Detach(*s);
}

void PhysicsWorld::DestroyCollider(Collider& c, bool endContacts) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    DisableCollider(c);
    // A partner's exit hook may remove more colliders: their partners go
    // past this one's, which stay where they are.
    const std::size_t begin = exitPartners_.size();
    contacts_.Forget(s->serial, exitPartners_);
    const std::size_t end = exitPartners_.size();
    c.slot_ = nullptr;
    const std::size_t i = s->ownIndex;
    colliders_[i].swap(colliders_.back());
    colliders_[i]->ownIndex = i;
    spareColliders_.push_back(std::move(colliders_.back()));
    colliders_.pop_back();
    // The collider itself lives until the end of the removal; its partners
    // hear of the end now, while they can still look at it.
    if (endContacts)
        for (std::size_t k = begin; k < end; ++k) DeliverTo(*exitPartners_[k], ContactTracker::Phase::Exit, c);
    exitPartners_.resize(begin);
}

void PhysicsWorld::TriggerChanged(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s || !s->active) return;
    Regroup(*s);
    if (s->body) s->body->shapeDirty = true;
}

namespace {

// A character's flag alone (its own move put its shape where it is, or
// found nothing to do) changes neither its place nor its bounds; Bullet's
// broadphase, told again of the same bounds, only marks the collider as
// fresh, which a later telling before its next pass does as well. Only for
// a collider in the broadphase's set of moving ones: one in its set of
// still ones is moved over, and that must keep its turn.
bool BoundsToldLater(const ColliderSlot& s, bool toldLater) {
    if (!toldLater || !s.active) return false;
    const auto* proxy = static_cast<const btDbvtProxy*>(s.object.getBroadphaseHandle());
    return proxy && proxy->stage != btDbvtBroadphase::STAGECOUNT;
}

}  // namespace

bool PhysicsWorld::SyncCollider(ColliderSlot& s, bool boundsToldLater) {
    // An unchanged transform chain keeps the pose read last time; only the
    // collider's own size fields are looked at again.
    const std::uint64_t version = s.owner->transform.version();
    const bool sameChain = version == s.poseVersion;
    const WorldPose pose = sameChain ? s.pose : PoseOf(s.owner->transform);
    s.poseVersion = version;
    // A walker's collider moves every step at the same size and scale: the
    // shape those give was worked out last time.
    const bool sameInputs = s.source != ColliderSettings::Source::Other && SameSettings(s) &&
                            Diff(pose.scale, s.shapeScale) == 0;
    if (!sameInputs) {
        s.settings = SettingsOf(s);
        s.shapeScale = pose.scale;
    }
    const ColliderShape geometry = sameInputs ? s.geometry : s.collider->ShapeFor(pose.scale);
    bool changed = s.moved;
    bool reshaped = false;
    s.moved = false;
    if (!(geometry == s.geometry)) {
        if (!ResizeInPlace(*s.shape, s.geometry, geometry)) {
            auto fresh = NewShape(geometry);
            s.object.setCollisionShape(fresh.get());
            if (s.active && s.object.getBroadphaseHandle())
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(s.object.getBroadphaseHandle(),
                                                                            dispatcher_.get());
            s.shape = std::move(fresh);
        }
        s.geometry = geometry;
        if (s.body) RebuildBody(*s.body);  // its shape may have been this one
        changed = true;
        reshaped = true;
        s.changedAt = ++layoutChanges_;
    }
    const bool samePose = sameChain || pose == s.pose;
    if (changed || !samePose) {
        if (!samePose) s.changedAt = ++layoutChanges_;
        s.pose = pose;
        // A character's own move marked it when it moved; the flag alone,
        // after a move that left it where it was, changes no contact.
        if (reshaped || !samePose) {
            MarkChanged(s);
        } else if (BoundsToldLater(s, boundsToldLater)) {
            Wake(s);
            return true;
        }
        s.object.setWorldTransform(ShapeTransform(pose, s.geometry));
        if (s.active) {
            dynamics_->updateSingleAabb(&s.object);
            // A moving collider wakes the bodies it touches.
            Wake(s);
        }
        return true;
    }
    if (s.object.getActivationState() == ACTIVE_TAG) s.object.forceActivationState(ISLAND_SLEEPING);
    return false;
}

namespace {

// Nothing of the collider changed since it was last synced: the common case,
// looked at before anything is copied.
// With no transform written anywhere since the last sync, no chain can have
// changed and the versions are not looked at.
bool Unchanged(const ColliderSlot& s, bool noWrites) {
    if (s.moved || (!noWrites && s.owner->transform.version() != s.poseVersion)) return false;
    if (s.source == ColliderSettings::Source::Other) return s.collider->ShapeFor(s.pose.scale) == s.geometry;
    return SameSettings(s);
}

}  // namespace

void PhysicsWorld::SyncColliders(SyncBounds bounds, const ColliderSlot* mover) {
    const Transform::ReadPass pass;
    // Taken before the loop: a write made while it runs is looked at next time.
    const std::uint64_t writesBefore = Transform::writes();
    const bool noWrites = writesBefore == syncedAtWrites_;
    ++syncPasses_;
    // A sync adds and removes no collider: the list is read as it stands.
    ColliderSlot* const* const list = activeColliders_.data();
    const std::size_t count = activeColliders_.size();
    for (std::size_t i = 0; i < count; ++i) {
        ColliderSlot& s = *list[i];
        if (!Unchanged(s, noWrites)) SyncCollider(s, bounds == SyncBounds::InTheStep || &s == mover);
    }
    SleepUnwoken();
    syncedAtWrites_ = writesBefore;
    queryPosesFresh_ = true;
}

void PhysicsWorld::MarkChanged(ColliderSlot& s) {
    s.changedAfter = collections_;
    contactsMayChange_ = true;
}

void PhysicsWorld::Wake(ColliderSlot& s) {
    s.object.forceActivationState(ACTIVE_TAG);
    s.wokenInPass = syncPasses_;
    if (!s.listedAwake) {
        s.listedAwake = true;
        awake_.push_back(&s);
    }
}

// A collider stays awake for the step after it moved, to wake what it
// touches; one that did not move again goes back to sleep. Only the awake
// ones are looked at, not every collider.
void PhysicsWorld::SleepUnwoken() {
    std::size_t kept = 0;
    for (ColliderSlot* s : awake_) {
        const bool awake = s->object.getActivationState() == ACTIVE_TAG;
        if (awake && s->wokenInPass == syncPasses_) {
            awake_[kept++] = s;
            continue;
        }
        if (awake) s->object.forceActivationState(ISLAND_SLEEPING);
        s->listedAwake = false;
    }
    awake_.resize(kept);
}

// ---- contacts -------------------------------------------------------------

// The broadphase pairs come from Bullet's step, where every collider but
// those of dynamic bodies already stood where it stands now; the colliders
// the bodies moved look for their partners again. (A second broadphase
// pass would shuttle every once-a-step mover between Bullet's two trees,
// allocating as it goes.)
// With no collider changed and no pair come or gone since the last
// collection, every pair touches as it did then: the cafe at rest answers
// its contacts from the last step.
void PhysicsWorld::CollectContacts() {
    if (!contactsMayChange_ && movedParts_.empty()) {
        contacts_.RepeatStep();
        ++collections_;
        return;
    }
    contactsMayChange_ = false;
    contacts_.BeginStep();
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (!((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & group::kTrigger))
            continue;
        auto* a = static_cast<ColliderSlot*>(SlotOf(pair.m_pProxy0));
        auto* b = static_cast<ColliderSlot*>(SlotOf(pair.m_pProxy1));
        if (a->movedByBody || b->movedByBody) {
            pair.m_internalTmpValue = kPairUntested;  // tested apart, below
            continue;
        }
        // TestPair's answer for a pair that stayed put, without the call:
        // nearly every pair, nearly every step.
        const int last = pair.m_internalTmpValue;
        if (last != kPairUntested && a->changedAfter < collections_ && b->changedAfter < collections_) {
            if (last == kPairTouching) contacts_.Touching(a->serial, *a->collider, b->serial, *b->collider);
            continue;
        }
        TestPair(*a, *b, &pair);
    }
    CollectMovedParts();
    contacts_.EndStep();
    ++collections_;
}

void PhysicsWorld::TestPair(ColliderSlot& a, ColliderSlot& b, btBroadphasePair* pair) {
    bool touching;
    if (a.changedAfter < collections_ && b.changedAfter < collections_) {
        // Neither moved: a pad on the floor costs nothing step after step.
        // Bullet's pair holds the last collection's answer unless the pair is
        // newer than that.
        const int last = pair ? pair->m_internalTmpValue : kPairUntested;
        touching = last == kPairUntested ? contacts_.WasTouching(a.serial, b.serial) : last == kPairTouching;
    } else if (!BoundsMeet(a, b)) {
        // The pair's leaves in the broadphase meet, their bounds do not: the
        // shapes are at least Bullet's contact threshold apart, far from
        // touching (a walker's pairs with the zones it passes, mostly).
        touching = false;
    } else {
        // Bounds overlap; the shapes must too. Plain cases are worked out
        // from the shapes; the ones near touching go to Bullet.
        const Overlap overlap = ClassifyOverlap(*a.object.getCollisionShape(), a.object.getWorldTransform(),
                                                *b.object.getCollisionShape(), b.object.getWorldTransform(),
                                                kOverlapSlop, kOverlapSlop / 2);
        if (overlap == Overlap::Unsure) {
            OverlapProbe probe;
            dynamics_->contactPairTest(&a.object, &b.object, probe);
            touching = probe.touching;
        } else {
            touching = overlap == Overlap::Yes;
        }
    }
    if (pair) pair->m_internalTmpValue = touching ? kPairTouching : kPairApart;
    if (touching) contacts_.Touching(a.serial, *a.collider, b.serial, *b.collider);
}

namespace {

// Everything whose bounds overlap one moved collider's and that may pair with it.
struct PartnerSearch final : btBroadphaseAabbCallback {
    explicit PartnerSearch(ColliderSlot& moved, std::vector<ColliderSlot*>& found) : moved_(moved), found_(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const btBroadphaseProxy* own = moved_.object.getBroadphaseHandle();
        if (proxy == own) return true;
        if (!((proxy->m_collisionFilterGroup | own->m_collisionFilterGroup) & group::kTrigger)) return true;
        if (!(proxy->m_collisionFilterGroup & own->m_collisionFilterMask) ||
            !(own->m_collisionFilterGroup & proxy->m_collisionFilterMask))
            return true;
        PhysicsSlot* slot = SlotOf(proxy);
        if (slot->kind != PhysicsSlot::Kind::Collider || slot->owner == moved_.owner) return true;
        auto* other = static_cast<ColliderSlot*>(slot);
        // Two moved colliders meet once, from the lower serial.
        if (other->movedByBody && other->serial < moved_.serial) return true;
        found_.push_back(other);
        return true;
    }

private:
    ColliderSlot& moved_;
    std::vector<ColliderSlot*>& found_;
};

}  // namespace

void PhysicsWorld::CollectMovedParts() {
    for (ColliderSlot* part : movedParts_) {
        const btBroadphaseProxy* proxy = part->object.getBroadphaseHandle();
        if (!part->active || !proxy) continue;
        partners_.clear();
        PartnerSearch search(*part, partners_);
        broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, search);
        for (ColliderSlot* other : partners_) TestPair(*part, *other);
    }
    for (ColliderSlot* part : movedParts_) part->movedByBody = false;
    movedParts_.clear();
}

void PhysicsWorld::DeliverContacts() {
    const std::vector<ContactTracker::Event>& events = contacts_.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ContactTracker::Event e = events[i];
        DeliverTo(*e.a, e.phase, *e.b);
        DeliverTo(*e.b, e.phase, *e.a);
    }
}

// ---- rigid bodies ---------------------------------------------------------

void PhysicsWorld::EnableBody(Rigidbody& rb) {
    if (!rb.slot_) {
        auto owned = std::make_unique<BodySlot>();
        owned->rigidbody = &rb;
        owned->owner = &rb.gameObject();
        owned->ownIndex = bodies_.size();
        rb.slot_ = owned.get();
        bodies_.push_back(std::move(owned));
    }
    BodySlot& b = *rb.slot_;
    if (b.active) return;
    b.active = true;
    b.activeIndex = activeBodies_.size();
    activeBodies_.push_back(&b);
    for (const auto& comp : b.owner->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->slot_ && c->slot_->active && !c->slot_->body &&
                                                           c->slot_->group != group::kCharacter)
            Attach(*c->slot_, b);
    RebuildBody(b);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
}

void PhysicsWorld::DisableBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b || !b->active) return;
    if (b->body) {
        rb.pendingVelocity_ = ToVec3(b->body->getLinearVelocity());
        rb.pendingAngularVelocity_ = ToVec3(b->body->getAngularVelocity());
    }
    b->active = false;
    SwapRemove(activeBodies_, *b, &BodySlot::activeIndex);
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    b->inWorld = false;
    while (!b->parts.empty()) Detach(*b->parts.back());
}

void PhysicsWorld::DestroyBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    DisableBody(rb);
    rb.slot_ = nullptr;
    const std::size_t i = b->ownIndex;
    bodies_[i].swap(bodies_.back());
    bodies_[i]->ownIndex = i;
    bodies_.pop_back();
}

void PhysicsWorld::Attach(ColliderSlot& c, BodySlot& b) {
    c.body = &b;
    b.parts.push_back(&c);
    b.shapeDirty = true;
    Regroup(c);
}

void PhysicsWorld::Detach(ColliderSlot& c) {
    BodySlot& b = *c.body;
    b.parts.erase(std::find(b.parts.begin(), b.parts.end(), &c));
    c.body = nullptr;
    Regroup(c);
    // At once: the body may be built on this collider's shape, which may go now.
    if (b.active) RebuildBody(b);
}

void PhysicsWorld::RebuildBody(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    if (b.inWorld) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &b.placeholder;
    int solidParts = 0;
    for (ColliderSlot* part : b.parts) {
        if (!part->active || part->collider->isTrigger()) continue;
        if (++solidParts == 1 && part->geometry.offset == Vec3(0.0f)) {
            shape = part->shape.get();  // one centred collider: its own shape will do
            continue;
        }
        if (!compound) {
            compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
            if (shape != &b.placeholder) compound->addChildShape(btTransform::getIdentity(), shape);
            shape = compound.get();
        }
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part->geometry.offset)),
                                part->shape.get());
    }
    const bool solid = solidParts > 0;

    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, Rigidbody::kMinMass);
    btVector3 inertia(0, 0, 0);
    const btScalar mass = b.kinematic ? 0 : b.mass;
    if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);

    const WorldPose pose = PoseOf(b.owner->transform);
    const btTransform t = bullet::ToBt(pose.position, glm::normalize(pose.rotation));
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = t;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(static_cast<PhysicsSlot*>(&b));
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
    }
    b.body->updateInertiaTensor();
    b.compound = std::move(compound);
    b.written = pose;

    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    dynamics_->addRigidBody(b.body.get(), group::kBody, solid ? MaskOf(group::kBody) : 0);
    b.inWorld = true;
    b.shapeDirty = false;
    b.drag = b.angularDrag = -1;  // settings go to the new body at the next sync
    b.synced = false;
    b.gravity = btVector3(BT_LARGE_FLOAT, 0, 0);
}

namespace {

BodySettings SettingsOf(const Rigidbody& rb, const Vec3& gravity, float stepSeconds) {
    BodySettings out;
    out.mass = rb.mass;
    out.drag = rb.drag;
    out.angularDrag = rb.angularDrag;
    out.step = stepSeconds;
    out.gravity = gravity;
    out.flags = static_cast<std::uint16_t>(rb.isKinematic | rb.useGravity << 1 | rb.freezePositionX << 2 |
                                           rb.freezePositionY << 3 | rb.freezePositionZ << 4 |
                                           rb.freezeRotationX << 5 | rb.freezeRotationY << 6 |
                                           rb.freezeRotationZ << 7);
    return out;
}

}  // namespace

void PhysicsWorld::SyncBody(BodySlot& b, float stepSeconds) {
    Rigidbody& rb = *b.rigidbody;
    // A body whose settings and object are as the last sync left them has
    // nothing to take: most bodies, most steps (a kinematic one follows its
    // object every step).
    const BodySettings settings = SettingsOf(rb, gravity_, stepSeconds);
    const std::uint64_t version = b.owner->transform.version();
    if (b.synced && !b.kinematic && !b.shapeDirty && version == b.readVersion && settings.SameAs(b.settings))
        return;
    SyncBodyFully(b, stepSeconds, version);
    b.settings = settings;
    b.synced = true;
}

void PhysicsWorld::SyncBodyFully(BodySlot& b, float stepSeconds, std::uint64_t version) {
    Rigidbody& rb = *b.rigidbody;
    if (rb.isKinematic != b.kinematic || std::max(rb.mass, Rigidbody::kMinMass) != b.mass) b.shapeDirty = true;
    if (b.shapeDirty) RebuildBody(b);
    btRigidBody& body = *b.body;

    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || stepSeconds != b.dampingStep) {
        body.setDamping(DampingFor(rb.drag, stepSeconds), DampingFor(rb.angularDrag, stepSeconds));
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dampingStep = stepSeconds;
    }
    const btVector3 g = rb.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0);
    if (g != b.gravity) {
        body.setGravity(g);
        b.gravity = g;
    }
    const btVector3 linear(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1);
    const btVector3 angular(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1);
    if (linear != b.linearFactor || angular != b.angularFactor) {
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        b.linearFactor = linear;
        b.angularFactor = angular;
        // Bullet only masks what pushes the body; a frozen axis also keeps
        // none of the speed it had.
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
    }

    if (version != b.readVersion) {
        b.readPose = PoseOf(b.owner->transform);
        b.readVersion = version;
    }
    const WorldPose& pose = b.readPose;
    if (b.kinematic) {
        body.setWorldTransform(bullet::ToBt(pose.position, glm::normalize(pose.rotation)));
        b.written = pose;
    } else if (!(pose == b.written)) {
        const btTransform t = bullet::ToBt(pose.position, glm::normalize(pose.rotation));
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.activate(true);
        b.written = pose;
    }
}

void PhysicsWorld::SyncBodies(float stepSeconds) {
    const Transform::ReadPass pass;
    for (std::size_t i = 0; i < activeBodies_.size(); ++i) SyncBody(*activeBodies_[i], stepSeconds);
}

void PhysicsWorld::WriteBackBodies() {
    for (BodySlot* b : activeBodies_) {
        if (b->kinematic || !b->body->isActive()) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = b->owner->transform;
        tr.SetPosition(ToVec3(t.getOrigin()));
        tr.SetRotation(ToQuat(t.getRotation()));
        b->written = PoseOf(tr);
        for (ColliderSlot* part : b->parts)
            if (part->active && SyncCollider(*part) && !part->movedByBody) {
                part->movedByBody = true;
                movedParts_.push_back(part);
            }
    }
}

void PhysicsWorld::ApplyExplosion(Rigidbody& rb, float force, const Vec3& center, float radius) {
    BodySlot& b = *rb.slot_;
    if (!b.body || rb.isKinematic || !(radius > 0)) return;
    const Vec3 away = rb.transform().position() - center;
    const float distance = glm::length(away);
    if (distance >= radius) return;
    const Vec3 direction = distance > 1e-6f ? away / distance : Vec3(0, 1, 0);
    const float falloff = 1.0f - distance / radius;
    const Vec3 change = direction * (force * falloff / std::max(rb.mass, Rigidbody::kMinMass));
    const Vec3 keep(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1);
    b.body->setLinearVelocity(b.body->getLinearVelocity() + ToBt(change * keep));
    b.body->activate(true);
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
    const btRigidBody& body = *rb.slot_->body;
    return ToVec3(angular ? body.getAngularVelocity() : body.getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3& v, bool angular) {
    btRigidBody& body = *rb.slot_->body;
    if (angular)
        body.setAngularVelocity(ToBt(v));
    else
        body.setLinearVelocity(ToBt(v));
    body.activate(true);
}

}  // namespace lc
