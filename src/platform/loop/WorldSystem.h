#pragma once
// A part of the engine that runs alongside the components of one World:
// physics, navigation, routines, tweens. Created on first use through
// World::System<T>(), one of each type per World.
namespace lc {

class GameObject;
class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Systems run in ascending order within each phase.
    virtual int Order() const { return 0; }
    // Every physics step, after the components' FixedUpdate.
    virtual void FixedStep(float /*stepSeconds*/) {}
    // Every frame, after the components' Update and before LateUpdate.
    virtual void FrameUpdate(float /*frameSeconds*/) {}
    // The object stopped being active in the hierarchy.
    virtual void ObjectDeactivated(GameObject&) {}
    // The object is being removed (end of frame).
    virtual void ObjectDestroyed(GameObject&) {}
};

// Orders of the built-in systems.
namespace system_order {
inline constexpr int kPhysics = 100;
inline constexpr int kNavigation = 200;
inline constexpr int kRoutines = 300;
inline constexpr int kTweens = 400;
}  // namespace system_order

}  // namespace lc
