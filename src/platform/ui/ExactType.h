#pragma once
// The interface's component classes (Canvas, Image, TextLabel, Button,
// RectTransform) are final, so a component is one of them exactly when its
// type is: a comparison of type names, cheaper than a cast through the
// class hierarchy, for the walks that ask it of every component they pass.
#include <type_traits>
#include <typeinfo>

#include "platform/scene/GameObject.h"

namespace lc {

template <class T>
T* Exactly(Component* c) {
    static_assert(std::is_final_v<T>, "only a final class is its type exactly");
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
}

// The first component of the object that is a T, as GetComponent finds it.
template <class T>
T* FirstOf(const GameObject& o) {
    for (const auto& c : o.components())
        if (T* t = Exactly<T>(c.get())) return t;
    return nullptr;
}

}  // namespace lc
