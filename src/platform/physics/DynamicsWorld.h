#pragma once
// Bullet's dynamics world, passing over what its step would do for bodies
// that sleep. A banknote at rest costs the step of a whole world of bodies
// nothing it can see: the step goes through the same stages and leaves every
// body, contact and pair as Bullet's own step would.
//
// - A sleeping body at rest is damped and predicted once for where it lies;
//   the prediction is not made again until it moves or the step changes.
// - While no body is awake, the bounds of only the awake colliders are
//   brought up to date, in the order of the world's objects (the colliders
//   are Bullet's kinematic objects, which only the physics wakes).
// - A step in which every body sleeps at rest and nothing awake touches one
//   has nothing to collide, solve, move or put to sleep: after the
//   broadphase it stops. (Island numbers, which every step works out again
//   before it reads them, are left from the last step that did.)
//
// Bodies join the world with their final flags (the physics builds a body
// again when it turns kinematic), so the kinematic ones are among the
// non-static bodies.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace lc {

struct ColliderSlot;

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);

    // The physics' list of colliders it woke; only they can be awake.
    void WatchAwake(std::vector<ColliderSlot*>& awake) { awake_ = &awake; }
    // Bullet's pass over every object's bounds, made over the awake colliders.
    void UpdateAwakeBounds();

    // The last step stopped after its broadphase: nothing could move.
    bool lastStepQuiet() const { return lastStepQuiet_; }

protected:
    void saveKinematicState(btScalar timeStep) override;
    void internalSingleStepSimulation(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void integrateTransforms(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

public:
    void updateAabbs() override;
    void performDiscreteCollisionDetection() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    bool AnyBodyAwake() const;
    // Nothing of the rest of the step would change anything.
    bool NothingToMove() const;

    std::vector<ColliderSlot*>* awake_ = nullptr;
    bool inStep_ = false;
    bool quiet_ = false;
    bool lastStepQuiet_ = false;
};

}  // namespace lc
