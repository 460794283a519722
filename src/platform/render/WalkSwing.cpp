/*
 * Turns game time and a stride blend into a limb's rotation, keeping no state between calls, and
 * finds an object's pose source by climbing its parents.
 */
#include "platform/render/WalkSwing.h"

#include "platform/sceneio/Registry.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PoseSource.h"
#include "platform/scene/GameObject.h"

namespace lc {

void WalkSwing::Describe(Fields<WalkSwing>& f) {
    f.field("amplitude", &WalkSwing::amplitude);
    f.field("stepsPerSecond", &WalkSwing::stepsPerSecond);
    f.field("phase", &WalkSwing::phase);
    f.field("axis", &WalkSwing::axis);
    f.field("strideParameter", &WalkSwing::strideParameter);
}

Quat WalkSwing::PoseAt(double seconds, float blend) const {
    const double turns = seconds * stepsPerSecond + phase;
    // Whole turns are dropped in double, so precision holds as time grows: 10 s at 1.8 with phase
    // 0.25 is 18.25 turns, and the sine of a quarter turn gives the full amplitude.
    const float wave = static_cast<float>(std::sin(6.283185307179586 * (turns - std::floor(turns))));
    const float degrees = std::clamp(blend, 0.0f, 1.0f) * amplitude * wave;
    const float len = glm::length(axis);
    // An axis too short to normalise yields no rotation.
    if (len < 1e-6f || degrees == 0.0f) return kIdentity;
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

const PoseSource* PoseSourceOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (const auto* p = dynamic_cast<const PoseSource*>(c.get())) return p;
    return nullptr;
}

LC_REGISTER_COMPONENT(WalkSwing)

}  // namespace lc
