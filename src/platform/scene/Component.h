#pragma once
// Base of every behaviour attached to a scene object.
//
// Hooks, in the order the frame loop calls them:
//   Awake       once, when the object is first active in the hierarchy
//   OnEnable    each time the component becomes active and enabled
//   Start       once, before the component's first frame (sorted by start order)
//   FixedUpdate every physics step, then the trigger contact calls
//   Update      every frame
//   LateUpdate  every frame, after every Update, routine and tween
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   when its object is removed at the end of a frame
// Only the hooks a type overrides are called at all.
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "platform/scene/Ref.h"

namespace lc {

class GameObject;
class Transform;
class Collider;
class World;
struct ComponentType;
struct ComponentCopy;

enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookTrigger = 1u << 3,
};

class Component {
public:
    Component() = default;
    // Copies carry the scene-set values of the derived type, never the
    // runtime state of the original (owner, started, ...).
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // The registered scene type of this component, or nullptr for a type
    // that only code creates.
    const ComponentType* typeInfo() const { return type_; }

    // Resting: its Update, LateUpdate and FixedUpdate are passed over
    // until it wakes. A component at rest in a state that holds until
    // something it watches changes (a sitting part in its pose until its
    // controller's values change) rests, and what it watches wakes it; any
    // change of the scene's tree (shapeVersion) wakes every resting one.
    bool resting() const { return resting_; }
    void WakeFromRest() { resting_ = false; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

protected:
    // Rests from now until WakeFromRest() or the next change of the tree.
    void Rest();

private:
    friend class GameObject;
    friend class Scene;
    friend class SpareComponents;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    const ComponentCopy* copy_ = nullptr;  // null: a type that cannot be copied
    std::uint32_t hooks_ = 0;
    int startOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable called without a matching OnDisable
    bool destroyed_ = false;
    bool resting_ = false;
    bool listedResting_ = false;  // in the scene's list of the ones to wake at a change of the tree
};

// Start order of a component type: `static constexpr int kStartOrder = N;`
// in the class; lower starts first within a frame, 0 when absent.
template <class T>
constexpr int StartOrderOf() {
    if constexpr (requires { T::kStartOrder; })
        return T::kStartOrder;
    else
        return 0;
}

// Which hooks a type overrides: a member found in Component itself means
// the type left it alone.
template <class T>
constexpr std::uint32_t HooksOf() {
    std::uint32_t h = 0;
    using Plain = void (Component::*)();
    using Contact = void (Component::*)(Collider&);
    if (!std::is_same_v<decltype(&T::Update), Plain>) h |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) h |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) h |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), Contact> ||
        !std::is_same_v<decltype(&T::OnTriggerStay), Contact> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), Contact>)
        h |= kHookTrigger;
    return h;
}

}  // namespace lc
