#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace lc {

namespace {

// Where the ray from `eye` along `dir` meets the floor (y = 0), or the point
// `distance` along it when it meets the floor farther away or never.
Vec3 FloorOrReach(const Vec3& eye, const Vec3& dir, float distance) {
    if (dir.y < -1e-4f) {
        const float t = -eye.y / dir.y;
        if (t >= 0 && t < distance) return eye + dir * t;
    }
    return eye + dir * distance;
}

}  // namespace

// The view's corner rays are cut at the floor, so none of the map goes below
// the ground. The ball round those points depends only on the camera's
// height and turn, not on where it stands; its centre is moved to the
// nearest whole texel of a grid that is fixed in the world, so every world
// point keeps its place inside its texel from frame to frame.
Mat4 ShadowFit::LightViewProjection(const Camera& camera, float aspect, const Vec3& lightDir, float distance) {
    const Transform& t = camera.transform();
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    const float reach = std::clamp(distance, nearPlane + 0.1f, std::max(camera.farClipPlane, nearPlane + 0.1f));
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Vec3 eye = t.position(), f = t.forward(), r = t.right(), u = t.up();
    Vec3 points[12];
    int n = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const Vec3 dir = glm::normalize(f + r * (sx * tanHalf * aspect) + u * (sy * tanHalf));
            const Vec3 end = FloorOrReach(eye, dir, reach / std::max(glm::dot(dir, f), 0.01f));
            const Vec3 floor(end.x, std::min(end.y, 0.0f), end.z);
            points[n++] = floor;
            points[n++] = floor + Vec3(0, kCasterHeight, 0);
            points[n++] = end;
        }
    // The map's rows run along the world's z axis wherever the sun allows:
    // the long walls stand along it, and a wall's shadow on the floor that
    // lies along a texel row has a straight edge instead of a staircase.
    const Vec3 up = std::fabs(lightDir.z) > 0.99f * glm::length(lightDir) ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    // The light's turn alone, about the world's origin: its x and y are the
    // map's axes, the same every frame.
    const Mat4 turn = glm::lookAt(Vec3(0.0f), lightDir, up);
    // A box round the points as the light sees them spends the map's texels
    // on the ground in view, where a ball round them wastes its corners. Its
    // size, like the points' layout, follows only the camera's height and
    // turn; rounded up to half metres so it does not breathe with rounding.
    Vec3 low(1e30f), high(-1e30f);
    for (const Vec3& p : points) {
        const Vec3 q(turn * Vec4(p, 1.0f));
        low = glm::min(low, q);
        high = glm::max(high, q);
    }
    const float halfX = std::ceil((high.x - low.x) + 0.5f) * 0.5f;
    const float halfY = std::ceil((high.y - low.y) + 0.5f) * 0.5f;
    const float depth = std::ceil(high.z - low.z) + 1.0f;
    Vec3 middle = (low + high) * 0.5f;
    const float texelX = 2.0f * halfX / static_cast<float>(kMapSize);
    const float texelY = 2.0f * halfY / static_cast<float>(kMapSize);
    middle.x = std::round(middle.x / texelX) * texelX;
    middle.y = std::round(middle.y / texelY) * texelY;
    const float back = depth * 0.5f + 60.0f;  // casters behind the view still shade it
    const Mat4 view = glm::translate(Mat4(1.0f), Vec3(-middle.x, -middle.y, -middle.z - back)) * turn;
    const Mat4 proj = glm::ortho(-halfX, halfX, -halfY, halfY, 0.0f, back + depth * 0.5f);
    return proj * view;
}

}  // namespace lc
