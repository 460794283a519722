/*
 * Scales a box given in object space into a collision shape, and registers its scene fields.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/sceneio/Registry.h"

#include <glm/common.hpp>

namespace lc {

ColliderShape BoxCollider::ShapeFor(const Vec3& lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // A mirrored axis must not give a negative extent, while the offset keeps its sign: at scale
    // -3, size 2 gives 3 and center 1 gives -3.
    s.halfExtents = glm::max(glm::abs(size * lossyScale) * 0.5f, Vec3(kMinSize));
    s.offset = center * lossyScale;
    return s;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.field<Vec3>("center", &BoxCollider::center);
    f.field("size", &BoxCollider::size);
    f.property<bool>("isTrigger", &BoxCollider::SetTrigger);
}

LC_REGISTER_COMPONENT(BoxCollider)

}  // namespace lc
