// Offscreen frames of a kerb on a floor under the cafe's sun: where a
// caster stands on the floor its shadow starts at its foot, and the foot on
// the sunny side is as bright as the floor beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "support/TestSupport.h"
#include "RenderTestSupport.h"
#include "platform/loop/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

using namespace lc;

namespace {

// The cafe's sun: it shines towards +x and +z, so a kerb running along z
// throws its shadow onto the floor on its +x side.
const Vec3 kSunEuler(52, 28, 0);
constexpr float kKerbHalfWidth = 0.15f;
constexpr float kKerbHeight = 0.45f;

int Luma(const std::uint8_t* p) { return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; }

class OffscreenShadow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
        ASSERT_EQ(test::ErrorOf([&] { display = Display::Open({DisplayMode::Offscreen, 540, 960}); }), "");
        GameObject& cam = world.scene().CreateObject("Main Camera");
        cam.tag = "MainCamera";
        camera = &cam.AddComponent<Camera>();
        GameObject& sun = world.scene().CreateObject("Sun");
        sun.transform.SetEulerAngles(kSunEuler);
        sun.AddComponent<Light>();
        GameObject& floor = world.scene().CreateObject("Floor");
        floor.transform.SetPosition(Vec3(0, -0.25f, 0));
        floor.transform.SetLocalScale(Vec3(20, 0.5f, 20));
        auto& ground = floor.AddComponent<MeshRenderer>();
        ground.color = {0.8f, 0.64f, 0.46f, 1};
        ground.castShadows = false;
        GameObject& kerb = world.scene().CreateObject("Kerb");
        kerb.transform.SetPosition(Vec3(0, kKerbHeight * 0.5f, 0));
        kerb.transform.SetLocalScale(Vec3(2 * kKerbHalfWidth, kKerbHeight, 8));
        kerb.AddComponent<MeshRenderer>().color = {0.8f, 0.76f, 0.7f, 1};
    }

    // A frame from above the floor on `side` of the kerb (+1 the shadow's
    // side, -1 the sunny side), looking down across its foot there, which
    // the kerb would hide from the other side.
    void Shoot(float side) {
        camera->transform().SetLocalPosition(Vec3(2 * side, 5, -2.5f));
        camera->transform().LookAt(Vec3(0.3f * side, 0, 0));
        display->Render(world);
        const std::string path = test::TempPng("kerb");
        ASSERT_EQ(test::ErrorOf([&] { display->SaveScreenshot(path); }), "");
        ASSERT_TRUE(test::ReadPng(path, pic)) << path;
        std::remove(path.c_str());
    }

    // The brightness of the floor `d` metres out from the kerb's face on
    // `side`, `z` along it, in the last frame.
    int FloorAt(float side, float d, float z) const {
        const Vec3 p = camera->WorldToScreenPoint(Vec3(side * (kKerbHalfWidth + d), 0, z));
        return Luma(pic.At(p.x, p.y));
    }

    World world;
    std::unique_ptr<Display> display;
    Camera* camera = nullptr;
    test::Picture pic;
};

// Right at the foot of the shaded face there is no lit strip: a shadow
// lifted off its caster shows as a thin bright gap and a dashed dark line
// along every kerb and low wall.
TEST_F(OffscreenShadow, TheShadowStartsAtTheFootOfTheKerb) {
    const Vec3 toSun = -Forward(EulerToQuat(kSunEuler));
    const float reach = kKerbHeight * -toSun.x / toSun.y;  // the shadow's width
    ASSERT_GT(reach, 0.12f);
    Shoot(1);
    for (float z : {-1.0f, 0.0f, 1.5f}) {
        SCOPED_TRACE(z);
        const int lit = FloorAt(1, 1.0f, z);
        const int shaded = FloorAt(1, 0.6f * reach, z);
        ASSERT_GT(lit - shaded, 30) << "the kerb's shadow lies there";
        for (float d : {0.015f, 0.025f, 0.035f, 0.05f}) {
            SCOPED_TRACE(d);
            EXPECT_LT(FloorAt(1, d, z), (lit + shaded) / 2) << "lit floor between the kerb and its shadow";
        }
    }
}

// Not even a sliver under a pixel wide: where the shaded face meets the
// floor the floor is as dark as the shadow, or the face's foot reads as a
// thin light dashed line wherever its edge steps from pixel to pixel.
TEST_F(OffscreenShadow, NoLightSliverAlongTheFootOfTheShadedFace) {
    Shoot(1);
    for (float z = -1.5f; z <= 1.5f; z += 0.1f) {
        SCOPED_TRACE(z);
        const int lit = FloorAt(1, 1.0f, z);
        const int shaded = FloorAt(1, 0.1f, z);
        ASSERT_GT(lit - shaded, 30) << "the kerb's shadow lies there";
        for (float d : {0.003f, 0.006f, 0.01f}) {
            SCOPED_TRACE(d);
            EXPECT_LT(FloorAt(1, d, z), shaded + (lit - shaded) / 4) << "lit floor at the foot of the shaded face";
        }
    }
}

// On the sunny side nothing darkens the floor along the foot: no shadow
// leaks under the kerb and no dark seam runs where it meets the floor.
TEST_F(OffscreenShadow, TheSunnyFootIsAsBrightAsTheFloorBesideIt) {
    Shoot(-1);
    for (float z : {-1.0f, 0.0f, 1.5f}) {
        SCOPED_TRACE(z);
        const int open = FloorAt(-1, 1.0f, z);
        for (float d : {0.03f, 0.045f, 0.06f, 0.1f}) {
            SCOPED_TRACE(d);
            EXPECT_GE(FloorAt(-1, d, z), open - 6);
        }
    }
}

}  // namespace
