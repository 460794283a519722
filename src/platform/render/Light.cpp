/*
 * Lists the light's six settings by name and registers the component; direction is not among them,
 * since it comes from the object's transform.
 */
#include "platform/render/Light.h"

#include "platform/sceneio/Registry.h"

namespace lc {

void Light::Describe(Fields<Light>& f) {
    f.field("color", &Light::color);
    f.field("intensity", &Light::intensity);
    f.field("ambient", &Light::ambient);
    f.field("shadows", &Light::shadows);
    f.field("shadowStrength", &Light::shadowStrength);
    f.field("shadowDistance", &Light::shadowDistance);
}

LC_REGISTER_COMPONENT(Light)

}  // namespace lc
