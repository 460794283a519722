#pragma once
// Who hears of objects leaving the running scene (the World, which tells its
// systems: physics drops the bodies, navigation the agents).
namespace lc {

class GameObject;

class SceneObserver {
public:
    virtual void ObjectDeactivated(GameObject& o) = 0;
    virtual void ObjectDestroyed(GameObject& o) = 0;

protected:
    ~SceneObserver() = default;
};

}  // namespace lc
