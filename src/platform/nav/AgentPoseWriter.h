#pragma once
// Moves and turns a walker's object every frame for the cost of the walk
// alone. Setting a world position under a parent inverts the parent's
// matrix, and reading the world rotation builds the object's own matrix,
// which the write that follows makes stale again; the parent (the group the
// customers or helpers are kept under) almost never moves, so its inverse is
// kept for as long as its pose is the same. Both give the very bits
// Transform's own SetPosition and rotation() give.
// Only the navigation code includes this header.
#include <cstdint>

#include "platform/scene/Math.h"

namespace lc {

class Transform;

class AgentPoseWriter {
public:
    // The same as `t.SetPosition(world)`.
    void SetPosition(Transform& t, const Vec3& world);
    // The same as `t.rotation()`.
    static Quat Rotation(const Transform& t);

private:
    const Transform* parent_ = nullptr;  // whose inverse is kept, at `version_`
    std::uint64_t version_ = 0;
    Mat4 inverse_{1.0f};
};

}  // namespace lc
