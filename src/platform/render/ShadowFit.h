#pragma once
// Where the sun's shadow map lies: an orthographic view from the light over
// the floor the camera sees within the light's shadow distance, and what
// stands on it. Its size follows only the camera's height and turn, and it
// moves over the world in whole texels of the map, so the shadows of things
// that stand still do not crawl or shimmer while the camera glides after
// the player. No GL here.
#include "platform/scene/Math.h"

namespace lc {

class Camera;

class ShadowFit {
public:
    // Texels along each side of the shadow map.
    static constexpr int kMapSize = 1024;
    // The height of the tallest things standing on the floor: the map holds
    // the ground the camera sees and whatever stands on it up to here.
    static constexpr float kCasterHeight = 3.0f;

    // The light's view and projection: world points to the map's clip space
    // (x and y in -1..1 across the map), for a camera drawing at `aspect`
    // (width / height) and a light shining along `lightDir`.
    static Mat4 LightViewProjection(const Camera& camera, float aspect, const Vec3& lightDir, float distance);
};

}  // namespace lc
