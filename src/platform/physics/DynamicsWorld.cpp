#include "platform/physics/DynamicsWorld.h"

#include <algorithm>
#include <cstring>

#include "platform/physics/PhysicsSlots.h"

namespace lc {

using physics_detail::SlotOf;

namespace {

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(btVector3)) == 0; }
bool SameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

// Exactly still, as Bullet leaves a body it puts to sleep: damping keeps
// these bits, and putting it to sleep again writes the same ones.
bool AtRest(const btRigidBody& body) {
    const btVector3 zero(0, 0, 0);
    return SameBits(body.getLinearVelocity(), zero) && SameBits(body.getAngularVelocity(), zero);
}

BodySlot* BodySlotOf(const btRigidBody& body) {
    PhysicsSlot* slot = SlotOf(&body);
    return slot && slot->kind == PhysicsSlot::Kind::Body ? static_cast<BodySlot*>(slot) : nullptr;
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

void DynamicsWorld::UpdateAwakeBounds() {
    std::sort(awake_->begin(), awake_->end(), [](const ColliderSlot* a, const ColliderSlot* b) {
        return a->object.getWorldArrayIndex() < b->object.getWorldArrayIndex();
    });
    for (ColliderSlot* s : *awake_)
        if (s->object.isActive()) updateSingleAabb(&s->object);
}

bool DynamicsWorld::AnyBodyAwake() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->isActive()) return true;
    return false;
}

// Every kinematic body is a non-static one: the few bodies, not every object.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void DynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    inStep_ = true;
    quiet_ = false;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    lastStepQuiet_ = quiet_;
    quiet_ = inStep_ = false;
}

// A body at rest is damped to the same zero velocity and predicted to the
// same place as at the last step: while nothing of that changed, that
// prediction stands.
void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        BodySlot* slot = BodySlotOf(*body);
        const bool resting = !body->isActive() && AtRest(*body);
        if (resting && slot && slot->restPredicted && slot->restStep == timeStep &&
            SameBits(slot->restFrom, body->getWorldTransform()) &&
            SameBits(slot->restPrediction, body->getInterpolationWorldTransform()))
            continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        if (!slot) continue;
        slot->restPredicted = resting;
        if (resting) {
            slot->restFrom = body->getWorldTransform();
            slot->restPrediction = body->getInterpolationWorldTransform();
            slot->restStep = timeStep;
        }
    }
}

// With no body awake there is no contact to predict, and every body's hit
// fraction is the 1 this would write again.
void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    if (m_predictiveManifolds.size() == 0) {
        bool nothingToDo = true;
        for (int i = 0; i < m_nonStaticRigidBodies.size() && nothingToDo; ++i)
            nothingToDo = !m_nonStaticRigidBodies[i]->isActive() && m_nonStaticRigidBodies[i]->getHitFraction() == 1;
        if (nothingToDo) return;
    }
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

void DynamicsWorld::updateAabbs() {
    if (!awake_ || m_forceUpdateAllAabbs || AnyBodyAwake()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    UpdateAwakeBounds();
}

void DynamicsWorld::performDiscreteCollisionDetection() {
    updateAabbs();
    computeOverlappingPairs();
    if (inStep_ && NothingToMove()) {
        quiet_ = true;
        return;
    }
    if (btDispatcher* dispatcher = getDispatcher())
        dispatcher->dispatchAllCollisionPairs(getPairCache(), getDispatchInfo(), dispatcher);
}

bool DynamicsWorld::NothingToMove() const {
    // Bullet wakes every body while deactivation is switched off.
    if (gDisableDeactivation || gDeactivationTime == btScalar(0)) return false;
    if (m_constraints.size() > 0 || m_actions.size() > 0 || m_predictiveManifolds.size() > 0) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING || !AtRest(*body) || body->getHitFraction() != 1)
            return false;
    }
    // A pair Bullet collides with anything not asleep in it makes or keeps a
    // contact, which wakes the body (every kept contact is such a pair's).
    const btBroadphasePairArray& pairs = const_cast<DynamicsWorld*>(this)->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        if (!physics_detail::BulletCollides(pair)) continue;
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (a->getActivationState() != ISLAND_SLEEPING || b->getActivationState() != ISLAND_SLEEPING) return false;
    }
    return true;
}

void DynamicsWorld::calculateSimulationIslands() {
    if (!quiet_) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (!quiet_) btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (!quiet_) btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void DynamicsWorld::updateActivationState(btScalar timeStep) {
    if (!quiet_) btDiscreteDynamicsWorld::updateActivationState(timeStep);
}

}  // namespace lc
