#pragma once
// The nearest component of a kind on an object or its ancestors, kept from
// the last look until the scene's tree or its components change: every part
// of every figure asks for its controller each frame, and the search, a
// cast of each component on the way up, cost more than the pose itself.
#include <cstdint>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace lc {

// `Found` is what the search gives: a pointer to the component, or a small
// record of what it found.
template <class Found>
class NearestOnAncestors {
public:
    // `search(object)` finds the nearest one when the kept answer may be stale.
    template <class Search>
    const Found& Find(const GameObject& object, Search search) {
        const std::uint64_t now = object.scene().shapeVersion();
        if (now != version_) {
            found_ = search(object);
            version_ = now;
        }
        return found_;
    }
    // The scene's version at the last look: a new one means the answer may
    // be another component, even at the same address.
    std::uint64_t version() const { return version_; }

private:
    Found found_{};
    std::uint64_t version_ = 0;  // the scene's versions start at 1
};

}  // namespace lc
