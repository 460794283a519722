#pragma once
// Ref<T>: a handle to a scene object, its transform or one of its components
// that reads as empty once the object is destroyed. Keep these across frames,
// never raw pointers.
#include <cstdint>
#include <type_traits>

#include "platform/log/Assert.h"
#include "platform/scene/LiveHandles.h"

namespace lc {

class GameObject;
class Transform;
class Component;

namespace detail {
GameObject* OwnerOf(GameObject* o);
GameObject* OwnerOf(Transform* t);
GameObject* OwnerOf(Component* c);
const LiveHandles* SceneOf(const GameObject* o);
ObjectHandle HandleOf(const GameObject* o);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            scene_ = nullptr;
            handle_ = {};
            return;
        }
        GameObject* owner = detail::OwnerOf(target);
        scene_ = detail::SceneOf(owner);
        handle_ = detail::HandleOf(owner);
    }

    T* get() const { return scene_ && scene_->IsLive(handle_) ? ptr_ : nullptr; }
    // Reaching through an empty Ref is a programmer's error: check it first.
    T* operator->() const {
        T* target = get();
        LC_ASSERT(target != nullptr, "an empty Ref used");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    ObjectHandle handle() const { return handle_; }
    // The pointer as stored, whether or not its object still lives. Only for
    // re-pointing references inside a copied template.
    T* raw() const { return ptr_; }

private:
    const LiveHandles* scene_ = nullptr;
    ObjectHandle handle_{};
    T* ptr_ = nullptr;
};

}  // namespace lc
