#pragma once
// A capsule volume: a cylinder with round caps, `height` from tip to tip
// along one of the object's axes, around `center`.
#include "platform/physics/Collider.h"

namespace lc {

template <class T>
class Fields;

class CapsuleCollider : public Collider {
public:
    enum class Direction : int { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    float radius = 0.5f;
    float height = 2.0f;
    // The object axis the capsule lies along; in a scene file 0, 1 or 2.
    Direction direction = Direction::Y;

    ColliderShape ShapeFor(const Vec3& lossyScale) const override;
    static void Describe(Fields<CapsuleCollider>& f);
};

// The capsule's radius and straight half-height for a scale: the radius
// grows with the larger of the two cross axes, the height with the long one.
ColliderShape CapsuleShape(float radius, float height, int axis, const Vec3& center, const Vec3& lossyScale);

}  // namespace lc
