#include "presentation/LookAtToCamera.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"

namespace lc {

LC_REGISTER_COMPONENT(LookAtToCamera)

void LookAtToCamera::Update() {
    const Camera* camera = Camera::main(world());
    if (!camera) return;
    const Vec3 toCamera = camera->transform().position() - transform().position();
    // Sitting right on the camera there is no way to face it; the label keeps
    // the turn it had rather than snapping to the world's axes.
    if (glm::dot(toCamera, toCamera) < 1e-8f) return;
    transform().SetRotation(LookRotation(toCamera, Vec3(0, 1, 0)));
}

}  // namespace lc
