/*
 * Sets a walker's world position through a cached inverse of its parent's matrix, and composes its
 * world rotation from the parent's and its own.
 */
#include "platform/nav/AgentPoseWriter.h"

#include "platform/scene/Transform.h"

namespace lc {

void AgentPoseWriter::SetPosition(Transform& t, const Vec3& world) {
    const Transform* p = t.parent();
    if (!p) {
        t.SetLocalPosition(world);
        return;
    }
    const std::uint64_t version = p->version();
    // Only the last parent is kept, so alternating between two inverts again at each switch.
    if (p != parent_ || version != version_) {
        inverse_ = glm::inverse(p->localToWorldMatrix());
        parent_ = p;
        version_ = version;
    }
    t.SetLocalPosition(Vec3(inverse_ * Vec4(world, 1.0f)));
}

Quat AgentPoseWriter::Rotation(const Transform& t) {
    const Transform* p = t.parent();
    return p ? p->rotation() * t.localRotation() : t.localRotation();
}

}  // namespace lc
