// The world-to-screen projection, against points worked out by hand, and
// the choice of the main camera. No GL involved.
#include <gtest/gtest.h>

#include "platform/loop/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

using namespace lc;

namespace {

// With a 60 degree vertical view on the default 540 x 960 screen:
// tan(30 deg) = 0.577350, aspect = 0.5625. A point at view (x, y, d) lands on
//   screen x = (1 + x / (d * 0.577350 * 0.5625)) * 270
//   screen y = (1 + y / (d * 0.577350)) * 480
TEST(CameraProjection, HandComputedPoints) {
    struct Case {
        const char* name;
        Vec3 cameraAt, cameraEuler, point, screen;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {270, 480, 10}},
        {"right edge and top edge", {0, 0, 0}, {0, 0, 0}, {3.247595f, 5.773503f, 10}, {540, 960, 10}},
        // x: 1 / (5 * 0.324760) = 0.615840 -> 436.277; y: 2 / 2.886751 = 0.692820 -> 812.554
        {"up and to the right", {0, 0, 0}, {0, 0, 0}, {1, 2, 5}, {436.2768f, 812.5538f, 5}},
        {"a moved camera", {10, 1, -5}, {0, 0, 0}, {11, 3, 0}, {436.2768f, 812.5538f, 5}},
        // Looking straight down from 10 up: world +Z is screen up, +X right.
        {"looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {270, 895.6922f, 10}},
        {"looking down, to the right", {0, 10, 0}, {90, 0, 0}, {2, 0, 0}, {436.2768f, 480, 10}},
        // Turned right by 90 degrees: looking along +X, with -Z to the right.
        // x: 2 / (5 * 0.324760) = 1.231680 -> 602.554; y: 1 / 2.886751 = 0.346410 -> 646.277
        {"turned right", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {270, 480, 10}},
        {"turned right, point to its right", {0, 0, 0}, {0, 90, 0}, {5, 1, -2}, {602.5536f, 646.2769f, 5}},
        {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {270, 480, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& o = w.scene().CreateObject("Camera");
        o.transform.SetLocalPosition(c.cameraAt);
        o.transform.SetLocalEulerAngles(c.cameraEuler);
        const Camera& cam = o.AddComponent<Camera>();
        const Vec3 p = cam.WorldToScreenPoint(c.point);
        EXPECT_NEAR(p.x, c.screen.x, 0.01f);
        EXPECT_NEAR(p.y, c.screen.y, 0.01f);
        EXPECT_NEAR(p.z, c.screen.z, 1e-4f);
    }
}

TEST(CameraProjection, FollowsTheScreenSizeAndFieldOfView) {
    World w;
    w.services().Get<Screen>().Resize(1000, 1000);
    GameObject& o = w.scene().CreateObject("Camera");
    Camera& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 90;  // tan(45 deg) = 1: the view at depth d spans -d..d
    EXPECT_NEAR(cam.WorldToScreenPoint(Vec3(5, -5, 10)).x, 750, 0.01f);
    EXPECT_NEAR(cam.WorldToScreenPoint(Vec3(5, -5, 10)).y, 250, 0.01f);
    // A point in the camera's own plane stays finite.
    const Vec3 edge = cam.WorldToScreenPoint(Vec3(1, 0, 0));
    EXPECT_TRUE(std::isfinite(edge.x) && std::isfinite(edge.y));
}

TEST(CameraProjection, AgreesWithTheRenderersMatrices) {
    World w;
    GameObject& o = w.scene().CreateObject("Camera");
    o.transform.SetLocalPosition(Vec3(3, 8, -6));
    o.transform.LookAt(Vec3(0, 0, 2));
    const Camera& cam = o.AddComponent<Camera>();
    const Mat4 clip = cam.ProjectionMatrix(540.0f / 960.0f) * cam.ViewMatrix();
    for (const Vec3 p : {Vec3(0, 0, 2), Vec3(2, 1, 0), Vec3(-3, 0.5f, 5)}) {
        const Vec4 c = clip * Vec4(p, 1);
        const Vec2 fromGl((c.x / c.w + 1) * 270, (c.y / c.w + 1) * 480);
        const Vec3 ours = cam.WorldToScreenPoint(p);
        EXPECT_NEAR(ours.x, fromGl.x, 0.01f);
        EXPECT_NEAR(ours.y, fromGl.y, 0.01f);
        EXPECT_NEAR(ours.z, c.w, 1e-3f);  // GL's w is the depth along the view
    }
}

TEST(CameraMain, PrefersTheTaggedActiveCamera) {
    World w;
    EXPECT_EQ(Camera::main(w), nullptr);
    GameObject& first = w.scene().CreateObject("First");
    Camera& a = first.AddComponent<Camera>();
    GameObject& second = w.scene().CreateObject("Second");
    second.tag = "MainCamera";
    Camera& b = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(w), &b);
    second.SetActive(false);
    EXPECT_EQ(Camera::main(w), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(w), nullptr);
    second.SetActive(true);
    w.MakeCurrent();
    EXPECT_EQ(Camera::main(), &b);
}

}  // namespace
