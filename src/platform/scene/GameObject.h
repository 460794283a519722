#pragma once
// A node of the scene: name, tag, active flag, ordered children, transform
// and components. Objects are created and removed through the Scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCopy.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace lc {

class Scene;

namespace detail {
const ComponentType* LookupType(const std::type_info& type);
// The object named `segment` in `list`; "Name#k" is the k-th later one.
GameObject* FindIn(const std::vector<GameObject*>& list, std::string_view segment);
}

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    Scene& scene() const { return *scene_; }
    World& world() const;
    ObjectHandle handle() const { return handle_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Its own flag, and whether it and every parent are active (a template
    // is never active in the hierarchy).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    bool isTemplate() const { return template_; }
    // Destroy was called; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // Child by index; nullptr when out of range.
    GameObject* GetChild(std::size_t index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t siblingIndex() const;
    // Moves this object under `newParent` (nullptr: a root). With
    // worldPositionStays the world position, rotation and scale are kept;
    // without it the local ones are.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Descendant by a path of names relative to this object ("Desk/Slot1").
    GameObject* Find(std::string_view path) const;
    // Names from the root joined by "/".
    std::string Path() const;

    // dynamic_cast<T*>, answered from what the component's registered type
    // learnt at its first cast to T: a component of a type that is no T
    // costs a bit test, and one that is, when T is a component type, no
    // more.
    template <class T>
    static T* As(Component& c) {
        const ComponentType* type = c.typeInfo();
        const int slot = CastAnswers::SlotOf<std::remove_cv_t<T>>();
        if (!type || slot < 0) return dynamic_cast<T*>(&c);
        switch (type->casts.For(slot)) {
            case CastAnswers::Answer::No: return nullptr;
            case CastAnswers::Answer::Yes:
                if constexpr (std::is_base_of_v<Component, T>)
                    return static_cast<T*>(&c);
                else
                    return dynamic_cast<T*>(&c);
            case CastAnswers::Answer::Unknown: break;
        }
        T* t = dynamic_cast<T*>(&c);
        type->casts.Learn(slot, t != nullptr);
        return t;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(*c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Component& base = ref;
        base.type_ = detail::LookupType(typeid(T));
        base.hooks_ = HooksOf<T>();
        base.startOrder_ = StartOrderOf<T>();
        if constexpr (std::is_copy_constructible_v<T>) base.copy_ = &kComponentCopy<T>;
        Attach(std::move(owned));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    Scene* scene_;
    ObjectHandle handle_{};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyPending_ = false;
};

}  // namespace lc
