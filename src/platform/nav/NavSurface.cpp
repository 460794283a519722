/*
 * Exposes the walkable box's center and size by name and registers its component.
 */
#include "platform/nav/NavSurface.h"

#include "platform/sceneio/Registry.h"

namespace lc {

void NavSurface::Describe(Fields<NavSurface>& f) {
    f.field<Vec3>("center", &NavSurface::center);
    f.field<Vec3>("size", &NavSurface::size);
}

LC_REGISTER_COMPONENT(NavSurface)

}  // namespace lc
