#pragma once
// The eye the scene is drawn from. Our world is left-handed as the scene
// is authored: Y up, the camera looks along its +Z, +X is to the right on
// screen. The projection here needs no graphics library, so headless game
// code can place screen coins over world points.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

class Camera : public Component {
public:
    static void Describe(Fields<Camera>& f);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first active camera tagged "MainCamera", else the first active
    // camera; nullptr when there is none. Without an argument: of the
    // current World.
    static Camera* main();
    static Camera* main(World& world);

    // Screen pixels (origin bottom left) of a world point, and its depth in
    // world units along the camera's view; a point behind the camera has a
    // negative depth. Uses the world's Screen size.
    Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;
    Vec3 WorldToScreenPoint(const Vec3& worldPoint, const Vec2& screenPixels) const;

    // For the renderer, in the right-handed convention of GL: the view
    // matrix mirrors Z so that the camera looks down -Z.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lc
