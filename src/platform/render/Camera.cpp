/*
 * Finds the camera to draw from and maps world points to the screen or to GL's clip space. A
 * camera joins its World's CameraList when enabled and leaves it when disabled, and main searches
 * that list. The projection methods read the transform and fields on each call, so a change shows
 * at once.
 */
#include "platform/render/Camera.h"

#include "platform/sceneio/Registry.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/World.h"
#include "platform/render/CameraList.h"
#include "platform/ui/Screen.h"

namespace lc {

void Camera::Describe(Fields<Camera>& f) {
    f.field("fieldOfView", &Camera::fieldOfView);
    f.field("nearClipPlane", &Camera::nearClipPlane);
    f.field("farClipPlane", &Camera::farClipPlane);
    f.field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
    World* w = World::Current();
    return w ? main(*w) : nullptr;
}

Camera* Camera::main(World& world) {
    const CameraList* list = world.FindSystem<CameraList>();
    if (!list) return nullptr;
    for (Camera* c : list->cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return list->cameras().empty() ? nullptr : list->cameras().front();
}

void Camera::OnEnable() { world().System<CameraList>().Add(*this); }
void Camera::OnDisable() { world().System<CameraList>().Remove(*this); }

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
    return WorldToScreenPoint(p, world().services().Get<Screen>().size());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p, const Vec2& screen) const {
    const Transform& t = transform();
    // The inverse rotation turns the offset into the camera's own axes; the transform's scale
    // plays no part.
    const Vec3 view = glm::inverse(t.rotation()) * (p - t.position());
    float depth = view.z;
    // A point in the camera's own plane has no screen position; keep the
    // numbers finite and on the side they came from.
    if (std::fabs(depth) < 1e-6f) depth = depth < 0 ? -1e-6f : 1e-6f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const float ndcX = view.x / (depth * tanHalf * aspect);
    const float ndcY = view.y / (depth * tanHalf);
    // The depth returned is the true view.z, not the nudged one. A point straight ahead has ndc 0
    // and lands at 270 on a screen 540 wide.
    return {(ndcX + 1.0f) * 0.5f * screen.x, (ndcY + 1.0f) * 0.5f * screen.y, view.z};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Mat4 eye = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The mirror stands leftmost so that it acts last, on the camera's Z rather than the world's.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(eye);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Near and far must differ, or the perspective matrix would divide by zero.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

LC_REGISTER_COMPONENT(Camera)

}  // namespace lc
