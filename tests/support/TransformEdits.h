#pragma once
// Moving an object along one of its parent's axes, as the tests do to see
// that every kind of change is noticed.
#include "platform/scene/Transform.h"

namespace lc::test {

inline void SetLocalAxis(Transform& t, int axis, float value) {
    Vec3 p = t.localPosition();
    p[axis] = value;
    t.SetLocalPosition(p);
}
inline void SetLocalX(Transform& t, float x) { SetLocalAxis(t, 0, x); }
inline void SetLocalY(Transform& t, float y) { SetLocalAxis(t, 1, y); }
inline void SetLocalZ(Transform& t, float z) { SetLocalAxis(t, 2, z); }

}  // namespace lc::test
