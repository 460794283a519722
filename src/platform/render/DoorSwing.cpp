/*
 * Moves a drawn angle at a steady speed toward openAngle or back to zero, and turns it into a
 * rotation about the axis.
 */
#include "platform/render/DoorSwing.h"

#include "platform/sceneio/Registry.h"

#include <algorithm>

namespace lc {

void DoorSwing::Describe(Fields<DoorSwing>& f) {
    f.field("openAngle", &DoorSwing::openAngle);
    f.field("swingSeconds", &DoorSwing::swingSeconds);
    f.field("axis", &DoorSwing::axis);
    f.field("openState", &DoorSwing::openState);
}

Quat DoorSwing::Advance(std::string_view stateName, float seconds) {
    const float target = !openState.empty() && stateName == openState ? openAngle : 0.0f;
    // The defaults, 90 degrees in 0.5 seconds, give 180 a second, so 0.1 seconds moves 18 degrees;
    // without a swing time the huge speed makes the door snap.
    const float speed = swingSeconds > 0 ? std::abs(openAngle) / swingSeconds : 1e9f;
    const float step = speed * std::max(seconds, 0.0f);
    float& a = shown_.angle;
    a = a < target ? std::min(a + step, target) : std::max(a - step, target);
    const float len = glm::length(axis);
    if (len < 1e-6f || a == 0.0f) return kIdentity;
    return glm::angleAxis(glm::radians(a), axis / len);
}

LC_REGISTER_COMPONENT(DoorSwing)

}  // namespace lc
