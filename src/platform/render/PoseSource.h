#pragma once
// What the renderer reads from an animation controller to pose a figure:
// float parameters by name (how far a figure strides) and the name of the
// state playing (a door's open state); the names come from the scene. The
// controller component implements it; the renderer finds it on the posed
// object or its nearest ancestor.
#include <string_view>

namespace lc {

class PoseSource {
public:
    virtual ~PoseSource() = default;
    virtual float GetFloat(std::string_view parameter) const = 0;
    virtual std::string_view currentStateName() const = 0;
};

}  // namespace lc
