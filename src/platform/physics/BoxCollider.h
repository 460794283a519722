#pragma once
// A box volume: `size` along the object's own axes, around `center`.
#include "platform/physics/Collider.h"

namespace lc {

template <class T>
class Fields;

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vec3 size{1.0f};

    ColliderShape ShapeFor(const Vec3& lossyScale) const override;
    static void Describe(Fields<BoxCollider>& f);
};

}  // namespace lc
