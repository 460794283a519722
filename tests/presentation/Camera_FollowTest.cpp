/*
 * Checks how the camera closes in on the point at a fixed offset from its target, and when it must
 * hold still. Each test loads a `Rig`, runs the world for a stretch of time and looks at the
 * camera's position or at the static `instance`.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "presentation/Camera_Follow.h"

using namespace lc;

namespace {

// A camera following a player, loaded from a scene file.
struct Rig {
    World world;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    Camera_Follow* follow = nullptr;

    explicit Rig(float smoothSpeed) {
        LoadSceneText(world, R"({"objects": [
            {"name": "Player", "position": [4, 0, 0]},
            {"name": "Camera", "components": [{"type": "Camera_Follow", "target": "Player",
              "offset": [0, 10, -10], "smoothSpeed": )" + std::to_string(smoothSpeed) + "}]}]}",
                      "follow.json");
        player = world.scene().Find("Player");
        camera = world.scene().Find("Camera");
        follow = camera->GetComponent<Camera_Follow>();
    }
    // Distance from the camera to its goal, not to the player. The goal starts at (4, 10, -10) and
    // the camera at the origin, so this begins at about 14.7.
    float Distance() const {
        return glm::length(camera->transform.position() - (player->transform.position() + Vec3(0, 10, -10)));
    }
};

}  // namespace

TEST(Camera_Follow, EachStepCoversTheClampedFractionOfTheWay) {
    struct Case {
        float smooth;
        float factor;  // remaining distance kept per step
    };
    // The factor is 1 minus `smoothSpeed` clamped to 0..1. For 0.125, ten steps leave 0.875^10,
    // about 0.263, so 14.7 shrinks to about 3.87.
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
    // Well away from the goal, so a single following step would show.
    rig.camera->transform.SetPosition(Vec3(1, 2, 3));
    rig.world.RunFor(0.5);
    EXPECT_EQ(rig.camera->transform.position(), Vec3(1, 2, 3));

    rig.follow->isTutorialOn = false;
    rig.world.scene().Destroy(*rig.player);
    rig.world.RunFor(0.5);
    EXPECT_EQ(rig.camera->transform.position(), Vec3(1, 2, 3));
}

TEST(Camera_Follow, InstanceSlotClearedWithItsObject) {
    Rig rig(0.125f);
    rig.world.scene().Destroy(*rig.camera);
    rig.world.RunFrames(1);
    EXPECT_EQ(Camera_Follow::instance, nullptr);
}
