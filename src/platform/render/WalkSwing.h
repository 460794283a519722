#pragma once
// A limb of a figure built from primitives (a leg, an arm) that swings back
// and forth about its own position while the figure walks. The swing grows
// with a float parameter of the figure's pose source, named by the scene
// (0 standing still, 1 full stride). Drawn only: the object's transform is
// left alone.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

class PoseSource;

class WalkSwing : public Component {
public:
    static void Describe(Fields<WalkSwing>& f);

    float amplitude = 30.0f;  // degrees at full stride
    float stepsPerSecond = 1.8f;
    float phase = 0.0f;  // 0..1 of a stride; 0.5 for the opposite leg
    Vec3 axis{1, 0, 0};
    // The parameter that says how far the figure strides; none: it stands.
    std::string strideParameter;

    // The extra rotation at game time `seconds` for a figure at `blend`.
    Quat PoseAt(double seconds, float blend) const;
};

// The nearest pose source on an object or its ancestors, or nullptr.
const PoseSource* PoseSourceOf(const GameObject& object);

}  // namespace lc
