#pragma once
// The sun of the scene: a directional light shining along its object's
// forward axis (+Z), with one shadow map over what the camera sees. The
// first active light is used; without one the renderer uses a soft light
// from above and behind the camera.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

class Light : public Component {
public:
    static void Describe(Fields<Light>& f);

    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.42f, 0.44f, 0.5f, 1.0f};
    bool shadows = true;
    float shadowStrength = 0.75f;  // 1: shadowed places get only the ambient light
    float shadowDistance = 40.0f;  // world units from the camera that cast and receive shadows

    Vec3 direction() const { return transform().forward(); }
};

}  // namespace lc
