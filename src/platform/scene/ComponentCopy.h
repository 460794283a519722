#pragma once
// How the scene copies one component type out of a template: as a new heap
// object, or into the storage a destroyed component of the same type left
// behind, so that customers and banknotes coming and going reuse the memory
// of those that went.
#include <cstddef>
#include <memory>
#include <new>

namespace lc {

class Component;

struct ComponentCopy {
    std::unique_ptr<Component> (*clone)(const Component& original);
    // Copy-constructs into `storage`, which held a destroyed object of the
    // same type.
    Component* (*cloneInto)(void* storage, const Component& original);
    // Gives back storage that no component occupies any more.
    void (*release)(void* storage);
    // The storage of a destroyed component can be kept for the next copy:
    // the type comes from the plain operator new, not an allocator of its own.
    bool storageReusable;
    // The size of one object's storage, for storage set aside before any
    // copy is made.
    std::size_t size;
};

template <class T>
constexpr bool kPlainHeapObject = !requires { T::operator new(std::size_t{}); } &&
                                  alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// One per copyable component type; its address tells the types apart.
template <class T>
inline constexpr ComponentCopy kComponentCopy{
    [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(original));
    },
    [](void* storage, const Component& original) -> Component* {
        return ::new (storage) T(static_cast<const T&>(original));
    },
    [](void* storage) { ::operator delete(storage); },
    kPlainHeapObject<T>,
    sizeof(T),
};

}  // namespace lc
