#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"
#include "presentation/Camera_Follow.h"

using namespace lc;

namespace {

// Builds a camera following a target through the registry, as a scene file would.
struct Rig {
    World world;
    GameObject& player = world.scene().CreateObject("Player");
    GameObject& camera = world.scene().CreateObject("Camera");
    Camera_Follow* follow = nullptr;

    explicit Rig(float smoothSpeed, Vec3 offset = Vec3(0, 10, -10)) {
        player.transform.localPosition = Vec3(4, 0, 0);
        world.scene().BeginLoad();
        const TypeInfo* type = Registry::Global().Find("Camera_Follow");
        Component& c = type->add(camera);
        struct Ctx : LoadContext {
            World& w;
            explicit Ctx(World& world) : w(world) {}
            [[noreturn]] void Fail(const std::string& e, const nlohmann::json&) const override { throw SceneError(e); }
            [[noreturn]] void FailMessage(const std::string& m) const override { throw SceneError(m); }
            GameObject& Resolve(const std::string& path) const override { return *w.scene().Find(path); }
        } ctx(world);
        type->FindField("target")->read(c, "Player", ctx);
        type->FindField("smoothSpeed")->read(c, smoothSpeed, ctx);
        type->FindField("offset")->read(c, nlohmann::json::array({offset.x, offset.y, offset.z}), ctx);
        world.scene().EndLoad();
        follow = static_cast<Camera_Follow*>(&c);
    }
    float Distance() const { return glm::length(camera.transform.position() - (player.transform.position() + Vec3(0, 10, -10))); }
};

}  // namespace

TEST(Camera_Follow, EachStepCoversTheClampedFractionOfTheWay) {
    struct Case {
        float smooth;
        float factor;  // remaining distance kept per step
    };
    for (const Case c : {Case{0.125f, 0.875f}, Case{0.0f, 1.0f}, Case{-2.0f, 1.0f}, Case{1.0f, 0.0f}, Case{7.0f, 0.0f}}) {
        Rig rig(c.smooth);
        EXPECT_EQ(Camera_Follow::instance, rig.follow);
        const float first = rig.Distance();
        rig.world.RunFor(0.2);  // 10 physics steps
        EXPECT_NEAR(rig.Distance(), first * std::pow(c.factor, 10.0f), 1e-3f) << "smoothSpeed " << c.smooth;
    }
}

TEST(Camera_Follow, SuspendedOrWithoutTargetTheCameraStays) {
    Rig rig(0.5f);
    rig.follow->isTutorialOn = true;
    rig.camera.transform.SetPosition(Vec3(1, 2, 3));
    rig.world.RunFor(0.5);
    EXPECT_EQ(rig.camera.transform.position(), Vec3(1, 2, 3));

    rig.follow->isTutorialOn = false;
    rig.world.scene().Destroy(rig.player);
    rig.world.RunFor(0.5);
    EXPECT_EQ(rig.camera.transform.position(), Vec3(1, 2, 3));
}

TEST(Camera_Follow, InstanceSlotClearedWithItsObject) {
    Rig rig(0.125f);
    rig.world.scene().Destroy(rig.camera);
    rig.world.RunFrames(1);
    EXPECT_EQ(Camera_Follow::instance, nullptr);
}
