/*
 * Exposes the box cut from the floor as two named fields and registers its component.
 */
#include "platform/nav/NavObstacle.h"

#include "platform/sceneio/Registry.h"

namespace lc {

void NavObstacle::Describe(Fields<NavObstacle>& f) {
    f.field<Vec3>("center", &NavObstacle::center);
    f.field<Vec3>("size", &NavObstacle::size);
}

LC_REGISTER_COMPONENT(NavObstacle)

}  // namespace lc
