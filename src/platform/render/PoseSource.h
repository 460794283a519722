#pragma once
// What the renderer reads from an animation controller to pose a figure:
// a float parameter ("Blend": 0 standing, 1 walking) and the name of the
// state playing ("Door", "DoorClose"). The controller component implements
// it; the renderer finds it on the posed object or its nearest ancestor.
#include <string_view>

namespace lc {

class PoseSource {
public:
    virtual ~PoseSource() = default;
    virtual float GetFloat(std::string_view parameter) const = 0;
    virtual std::string_view currentStateName() const = 0;
};

}  // namespace lc
