/*
 * Scales a capsule given in object space into a collision shape, and reads its fields from a
 * scene. The arithmetic is in a free function so that CharacterController can use it too.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/sceneio/Registry.h"

#include <algorithm>
#include <cmath>

namespace lc {

// Stands before Describe because a specialization must be declared before its first use.
template <>
struct FieldCodec<CapsuleCollider::Direction> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, CapsuleCollider::Direction& out, LoadContext& ctx) {
        // Compared as long long, so a huge number can't wrap into 0 to 2 when narrowed to int.
        if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 2)
            ctx.Fail("an axis 0, 1 or 2 (X, Y or Z)", j);
        out = static_cast<CapsuleCollider::Direction>(j.get<int>());
    }
};

// With radius 0.5, height 2, axis 1 and scale (2, 3, 1), the radius becomes 1 and the length 6,
// leaving a straight half-height of 3 - 1 = 2. At scale (4, 1, 1) the radius 2 exceeds the
// half-length 1, so halfHeight is held at 0 and a sphere remains.
ColliderShape CapsuleShape(float radius, float height, int axis, const Vec3& center, const Vec3& lossyScale) {
    const Vec3 s = glm::abs(lossyScale);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::max(std::fabs(radius) * across, Collider::kMinSize);
    const float tipToTip = std::fabs(height) * s[axis];
    shape.halfHeight = std::max(tipToTip * 0.5f - shape.radius, 0.0f);
    shape.offset = center * lossyScale;
    return shape;
}

ColliderShape CapsuleCollider::ShapeFor(const Vec3& lossyScale) const {
    return CapsuleShape(radius, height, static_cast<int>(direction), center, lossyScale);
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f.field<Vec3>("center", &CapsuleCollider::center);
    f.field("radius", &CapsuleCollider::radius);
    f.field("height", &CapsuleCollider::height);
    f.field("direction", &CapsuleCollider::direction);
    f.property<bool>("isTrigger", &CapsuleCollider::SetTrigger);
}

LC_REGISTER_COMPONENT(CapsuleCollider)

}  // namespace lc
