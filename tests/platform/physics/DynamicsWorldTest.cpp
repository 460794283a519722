#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsSlots.h"

using namespace lc;

namespace {

namespace group = physics_group;
constexpr btScalar kStep = 0.02f;

// Three banknotes dropped on a floor, and a wall beside them that code
// moves, the way the physics holds its colliders: kinematic objects that
// sleep unless the physics woke them. The same rig runs on Bullet's own
// world and on ours.
template <class WorldType>
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldType world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(5, 0.5f, 5)};
    btBoxShape wallShape{btVector3(0.2f, 0.5f, 1)};
    btBoxShape noteShape{btVector3(0.23f, 0.07f, 0.14f)};
    ColliderSlot floor, wall;
    std::array<BodySlot, 3> notes;
    std::vector<ColliderSlot*> awake;

    Rig() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        AddCollider(floor, floorShape, btVector3(0, -0.5f, 0));
        AddCollider(wall, wallShape, btVector3(-3, 0.5f, 0));
        const std::array<btVector3, 3> at{btVector3(0, 0.3f, 0), btVector3(1, 0.6f, 0.2f), btVector3(-1.5f, 0.2f, 0)};
        const std::array<btScalar, 3> turn{0.2f, 0.7f, -0.4f};
        for (std::size_t i = 0; i < notes.size(); ++i) {
            btVector3 inertia;
            noteShape.calculateLocalInertia(12, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(12, nullptr, &noteShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0.3f, 1, 0.1f).normalized(), turn[i]), at[i]);
            notes[i].body = std::make_unique<btRigidBody>(info);
            btRigidBody& body = *notes[i].body;
            body.setUserPointer(static_cast<PhysicsSlot*>(&notes[i]));
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, -9.81f, 0));
            body.setDamping(0.058f, 0.039f);
            world.addRigidBody(&body, group::kBody, group::kSolid | group::kBody | group::kCharacter);
        }
    }
    ~Rig() {
        for (BodySlot& n : notes) world.removeRigidBody(n.body.get());
        world.removeCollisionObject(&floor.object);
        world.removeCollisionObject(&wall.object);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void AddCollider(ColliderSlot& s, btBoxShape& shape, const btVector3& at) {
        s.object.setCollisionShape(&shape);
        s.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        s.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        s.object.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&s.object, group::kSolid, group::kTrigger | group::kBody);
    }

    // What the physics does for a collider code moved: new bounds at once,
    // awake for the step.
    void MoveWall(const btVector3& to) {
        wall.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), to));
        world.updateSingleAabb(&wall.object);
        wall.object.forceActivationState(ACTIVE_TAG);
        if (awake.empty()) awake.push_back(&wall);
    }
    void SettleWall() {
        wall.object.forceActivationState(ISLAND_SLEEPING);
        awake.clear();
    }
};

// As code throws a body: a velocity, and awake.
void Throw(btRigidBody& body) {
    body.setLinearVelocity(btVector3(0, 2, 0));
    body.activate(true);
}

// Bullet lets a sleeping body be given a speed without waking it: the step
// damps it and predicts from it before putting the body back to rest.
void NudgeInItsSleep(btRigidBody& body) { body.setLinearVelocity(btVector3(0.5f, 0, 0)); }
// And moved: the next prediction starts from there.
void MoveInItsSleep(btRigidBody& body) {
    btTransform t = body.getWorldTransform();
    t.getOrigin() += btVector3(0.1f, 0, 0);
    body.setWorldTransform(t);
}

bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// Everything of a body a later step or the game can read.
void ExpectSameBody(const btRigidBody& ours, const btRigidBody& theirs, int step, std::size_t note) {
    const auto where = ::testing::Message() << "note " << note << " at step " << step;
    EXPECT_TRUE(SameBits(&ours.getWorldTransform(), &theirs.getWorldTransform(), sizeof(btTransform))) << where;
    EXPECT_TRUE(SameBits(&ours.getInterpolationWorldTransform(), &theirs.getInterpolationWorldTransform(),
                         sizeof(btTransform)))
        << where;
    EXPECT_TRUE(SameBits(&ours.getLinearVelocity(), &theirs.getLinearVelocity(), sizeof(btVector3))) << where;
    EXPECT_TRUE(SameBits(&ours.getAngularVelocity(), &theirs.getAngularVelocity(), sizeof(btVector3))) << where;
    EXPECT_EQ(ours.getActivationState(), theirs.getActivationState()) << where;
    EXPECT_EQ(ours.getDeactivationTime(), theirs.getDeactivationTime()) << where;
}

}  // namespace

// The notes fall and go to sleep, two are nudged and moved in their sleep, the wall is
// pushed through two of them and stops, one is thrown up by code: step for step, bit for bit, they do what
// they do in Bullet's own world, and most steps in between stop early.
TEST(DynamicsWorld, StepsExactlyAsBulletsOwnWorldWhileSkippingSleepingWork) {
    Rig<btDiscreteDynamicsWorld> theirs;
    Rig<DynamicsWorld> ours;
    ours.world.WatchAwake(ours.awake);

    constexpr int kNudge = 350, kMove = 360, kWallStart = 400, kWallEnd = 550, kThrow = 750, kSteps = 1100;
    int quietSteps = 0;
    btVector3 pushedBefore(0, 0, 0);
    for (int step = 0; step < kSteps; ++step) {
        if (step >= kWallStart && step < kWallEnd) {
            const btVector3 wallAt(-3 + 0.025f * static_cast<btScalar>(step - kWallStart + 1), 0.5f, 0);
            theirs.MoveWall(wallAt);
            ours.MoveWall(wallAt);
        } else if (step == kWallEnd) {
            theirs.SettleWall();
            ours.SettleWall();
        }
        if (step == kWallStart) pushedBefore = ours.notes[2].body->getWorldTransform().getOrigin();
        if (step == kNudge) {
            ASSERT_EQ(ours.notes[0].body->getActivationState(), ISLAND_SLEEPING);
            NudgeInItsSleep(*theirs.notes[0].body);
            NudgeInItsSleep(*ours.notes[0].body);
        }
        if (step == kMove) {
            MoveInItsSleep(*theirs.notes[1].body);
            MoveInItsSleep(*ours.notes[1].body);
        }
        if (step == kThrow) {
            Throw(*theirs.notes[1].body);
            Throw(*ours.notes[1].body);
        }
        theirs.world.stepSimulation(kStep, 0, kStep);
        ours.world.stepSimulation(kStep, 0, kStep);
        quietSteps += ours.world.lastStepQuiet();
        for (std::size_t i = 0; i < ours.notes.size(); ++i)
            ExpectSameBody(*ours.notes[i].body, *theirs.notes[i].body, step, i);
        ASSERT_EQ(ours.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(),
                  theirs.broadphase.getOverlappingPairCache()->getNumOverlappingPairs())
            << "step " << step;
        ASSERT_EQ(ours.dispatcher.getNumManifolds(), theirs.dispatcher.getNumManifolds()) << "step " << step;
        if (::testing::Test::HasFailure()) return;
    }
    // The run went through what it is meant to: sleeping notes, one pushed
    // away by the wall, and quiet steps in between.
    EXPECT_GT((ours.notes[2].body->getWorldTransform().getOrigin() - pushedBefore).length(), 0.5f);
    EXPECT_EQ(ours.notes[0].body->getActivationState(), ISLAND_SLEEPING);
    EXPECT_GT(quietSteps, 400);
    EXPECT_LT(quietSteps, kSteps - 300);
}

// A sleeping note that only the wall's broadphase pair reaches still wakes
// when the wall moves into it: the step that sees the awake wall is not quiet.
TEST(DynamicsWorld, AwakeColliderTouchingASleepingBodyMakesTheStepWork) {
    Rig<DynamicsWorld> rig;
    rig.world.WatchAwake(rig.awake);
    for (int step = 0; step < 300; ++step) rig.world.stepSimulation(kStep, 0, kStep);
    ASSERT_TRUE(rig.world.lastStepQuiet()) << "the notes should be asleep by now";
    ASSERT_EQ(rig.notes[2].body->getActivationState(), ISLAND_SLEEPING);

    rig.MoveWall(btVector3(-1.6f, 0.5f, 0));  // into the third note
    rig.world.stepSimulation(kStep, 0, kStep);
    EXPECT_FALSE(rig.world.lastStepQuiet());
    rig.world.stepSimulation(kStep, 0, kStep);
    EXPECT_NE(rig.notes[2].body->getActivationState(), ISLAND_SLEEPING);
}
