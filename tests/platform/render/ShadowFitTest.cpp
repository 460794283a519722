// The shadow map's place over the world as the camera glides: still things
// keep their place inside their texels, so their shadow edges cannot
// shimmer, and the map keeps its size. No GL involved.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadowFit.h"

using namespace lc;

namespace {

constexpr float kAspect = 540.0f / 960.0f;

// Texel coordinates (x, y) of a world point in the map.
Vec2 TexelOf(const Mat4& lightViewProj, const Vec3& world) {
    const Vec4 clip = lightViewProj * Vec4(world, 1.0f);
    return (Vec2(clip) * 0.5f + 0.5f) * static_cast<float>(ShadowFit::kMapSize);
}

// How far apart two places inside a texel are, across the texel's wrap.
float InsideTexelDistance(float a, float b) {
    const float d = std::fabs((a - std::floor(a)) - (b - std::floor(b)));
    return std::min(d, 1.0f - d);
}

TEST(ShadowFit, StillThingsKeepTheirPlaceInTheirTexelsWhileTheCameraGlides) {
    struct Case {
        const char* name;
        Vec3 sunEuler;
    };
    const Case cases[] = {
        {"the cafe's afternoon sun", {50, -30, 0}},
        {"a sun straight overhead", {90, 0, 0}},
        {"a low sun from behind the camera", {25, 160, 0}},
    };
    const Vec3 floorPoints[] = {{1.3f, 0, 2.7f}, {-4.1f, 0, 6.2f}, {0.4f, 1.1f, -0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& o = w.scene().CreateObject("Main Camera");
        o.transform.SetEulerAngles(Vec3(50, 0, 0));
        const Camera& camera = o.AddComponent<Camera>();
        const Vec3 lightDir = Forward(EulerToQuat(c.sunEuler));
        const Vec3 start(0, 12, -10);
        o.transform.SetPosition(start);
        const Mat4 first = ShadowFit::LightViewProjection(camera, kAspect, lightDir, 25.0f);
        // About a third of a texel a step, sixty steps: across many texels.
        for (int step = 1; step <= 60; ++step) {
            SCOPED_TRACE(step);
            o.transform.SetPosition(start + Vec3(0.0137f, 0.0f, 0.0093f) * static_cast<float>(step));
            const Mat4 now = ShadowFit::LightViewProjection(camera, kAspect, lightDir, 25.0f);
            EXPECT_FLOAT_EQ(now[0][0], first[0][0]) << "the map keeps its size";
            for (const Vec3& p : floorPoints) {
                const Vec2 a = TexelOf(first, p), b = TexelOf(now, p);
                EXPECT_LT(InsideTexelDistance(a.x, b.x), 0.01f);
                EXPECT_LT(InsideTexelDistance(a.y, b.y), 0.01f);
            }
        }
    }
}

TEST(ShadowFit, HoldsTheFloorTheCameraLooksAt) {
    World w;
    GameObject& o = w.scene().CreateObject("Main Camera");
    o.transform.SetPosition(Vec3(-12, 14, -20));
    o.transform.SetEulerAngles(Vec3(50, 0, 0));
    const Camera& camera = o.AddComponent<Camera>();
    const Mat4 fit = ShadowFit::LightViewProjection(camera, kAspect, Forward(EulerToQuat(Vec3(50, -30, 0))), 25.0f);
    // Where the middle of the view meets the floor, and a box's top there.
    const Vec3 f = o.transform.forward();
    const Vec3 middle = o.transform.position() + f * (-o.transform.position().y / f.y);
    for (const Vec3& p : {middle, middle + Vec3(0, ShadowFit::kCasterHeight, 0)}) {
        const Vec4 clip = fit * Vec4(p, 1.0f);
        EXPECT_LT(std::fabs(clip.x), 1.0f);
        EXPECT_LT(std::fabs(clip.y), 1.0f);
        EXPECT_GT(clip.z, -1.0f);
        EXPECT_LT(clip.z, 1.0f);
    }
}

// A wall along the world's z axis throws a shadow edge along z on the floor;
// when that edge runs along one texel column of the map it is drawn straight,
// where a slanted one climbs texel by texel in steps a player sees.
TEST(ShadowFit, WallsAlongTheDepthAxisShadeAlongOneTexelColumn) {
    const Vec3 suns[] = {{50, -30, 0}, {52, 28, 0}, {25, 160, 0}};
    World w;
    GameObject& o = w.scene().CreateObject("Main Camera");
    o.transform.SetPosition(Vec3(0, 8, -7.6f));
    o.transform.SetEulerAngles(Vec3(45, 0, 0));
    const Camera& camera = o.AddComponent<Camera>();
    for (const Vec3& sun : suns) {
        SCOPED_TRACE(sun.y);
        const Mat4 fit = ShadowFit::LightViewProjection(camera, kAspect, Forward(EulerToQuat(sun)), 25.0f);
        const Vec2 near = TexelOf(fit, Vec3(-3.3f, 0, 0.5f)), far = TexelOf(fit, Vec3(-3.3f, 0, 9.5f));
        EXPECT_GT(std::fabs(far.y - near.y), 100.0f) << "the edge crosses many rows";
        EXPECT_LT(std::fabs(far.x - near.x), 0.01f) << "and stays in its column";
    }
}

}  // namespace
