/*
 * Eases the camera toward its target's position plus an offset, and publishes the live component
 * through `instance` for other code to reach.
 */
#include "presentation/Camera_Follow.h"

#include "platform/sceneio/Registry.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace lc {

InstanceSlot<Camera_Follow> Camera_Follow::instance;

void Camera_Follow::Describe(Fields<Camera_Follow>& f) {
    f.field("target", &Camera_Follow::target);
    f.field("smoothSpeed", &Camera_Follow::smoothSpeed);
    f.field("offset", &Camera_Follow::offset);
    f.field("cashPos", &Camera_Follow::cashPos);
    f.field("isTutorialOn", &Camera_Follow::isTutorialOn);
}
LC_REGISTER_COMPONENT(Camera_Follow)

Camera_Follow::~Camera_Follow() {
    // A newer camera may have taken the slot in its Awake, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void Camera_Follow::Awake() {
    instance = this;
    isTutorialOn = false;
}

void Camera_Follow::FixedUpdate() {
    Transform* t = target.get();
    if (isTutorialOn || !t) return;
    const Vec3 desired = t->position() + offset;
    // Share of the remaining gap closed per step: at 0.125 a gap of 8 shrinks to 7. The clamp
    // prevents overshooting.
    const float k = std::clamp(smoothSpeed, 0.0f, 1.0f);
    const Vec3 p = transform().position();
    transform().SetPosition(p + (desired - p) * k);
}

}  // namespace lc
