#pragma once
// Whether two colliders overlap, worked out from their shapes where the
// answer is plain, for the trigger contacts of colliders that moved.
//
// Bullet measures a box as its box shrunk by the margin with the margin
// rounded on again, and a capsule as its segment thickened by its radius;
// two shapes overlap when that measure puts them deeper into each other
// than a slop. Far from that depth the answer here is the one Bullet's
// narrow phase gives; within `band` of it, or for shapes this does not
// know, the answer is Unsure and Bullet is asked.
#include <btBulletCollisionCommon.h>

namespace lc::physics_detail {

enum class Overlap { No, Yes, Unsure };

Overlap ClassifyOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                        const btTransform& tb, double slop, double band);

}  // namespace lc::physics_detail
