/*
 * Loads a small scene from JSON and checks that an object with LookAtToCamera turns its forward
 * axis to the main camera with no roll, and keeps its rotation when there is no direction to turn
 * to. The label hangs under a rotated and scaled parent, so its world rotation must come out right
 * through that parent. Each test builds its own Billboard, moves the label or the camera, runs
 * frames so that the component acts, and then reads the label's world axes.
 */
#include <gtest/gtest.h>

#include "platform/loop/World.h"
#include "platform/render/Camera.h"
#include "platform/sceneio/SceneLoader.h"
#include "presentation/LookAtToCamera.h"

using namespace lc;

namespace {

// An untagged camera comes first so that only the main one can be faced.
const char* kScene = R"({"objects": [
  {"name": "Other camera", "position": [50, 50, 50], "components": [{"type": "Camera"}]},
  {"name": "Main camera", "tag": "MainCamera", "position": [0, 10, -10], "components": [{"type": "Camera"}]},
  {"name": "Tilted", "position": [3, 1, 2], "rotation": [20, 70, 10], "scale": [2, 2, 2], "children": [
    {"name": "Label", "position": [1, 0, 0], "components": [{"type": "LookAtToCamera"}]}]}]})";

struct Billboard {
    World world;
    GameObject* camera;
    GameObject* label;
    // The pointers are borrowed from the world's scene, so `camera` must not be used once a test
    // has destroyed that object.
    Billboard() {
        LoadSceneText(world, kScene, "billboard.json");
        camera = world.scene().Find("Main camera");
        label = world.scene().Find("Tilted/Label");
    }
};

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

}  // namespace

TEST(LookAtToCamera, FacesTheMainCameraWithNoRollFromEveryPlace) {
    const Vec3 places[] = {
        {0, 0, 0},      // below and in front
        {0, 10, 5},     // level with the camera, straight ahead of it
        {-7, 2, -30},   // behind the camera
        {12, 25, -10},  // above and to the side
        {4, 10, -10.5f},
    };
    for (const Vec3& place : places) {
        Billboard b;
        b.label->transform.SetPosition(place);
        b.world.RunFrames(1);
        const Transform& t = b.label->transform;
        const Vec3 toCamera = glm::normalize(b.camera->transform.position() - place);
        ExpectNear(t.forward(), toCamera, "forward points at the camera");
        // A level right axis alone would also fit a label hanging upside down, so the up axis is
        // checked as well.
        EXPECT_NEAR(t.right().y, 0.0f, 1e-4f) << "level sideways, seen from " << place.x << "," << place.y;
        EXPECT_GT(t.up().y, 0.0f) << "upright";
    }
}

TEST(LookAtToCamera, FollowsTheCameraEveryFrameEvenStraightBelowIt) {
    Billboard b;
    // The direction to the camera is (0, 10, 0), parallel to world up, where up gives no hint for
    // the sideways axis.
    b.label->transform.SetPosition(Vec3(0, 0, -10));  // straight below the camera
    b.world.RunFrames(1);
    ExpectNear(b.label->transform.forward(), Vec3(0, 1, 0), "looking straight up");

    b.camera->transform.SetPosition(Vec3(10, 0, -10));
    b.world.RunFrames(1);
    ExpectNear(b.label->transform.forward(), Vec3(1, 0, 0), "turned after the camera");
}

TEST(LookAtToCamera, KeepsItsTurnWithoutAWayToFaceTheCamera) {
    Billboard b;
    const Quat before = b.label->transform.rotation();
    // Both positions are now equal, so the direction has no length and cannot be normalized.
    b.label->transform.SetPosition(b.camera->transform.position());
    b.world.RunFrames(1);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(glm::abs(glm::dot(b.label->transform.rotation(), before)), 1.0f, 1e-5f) << "on the camera itself";

    b.world.scene().Destroy(*b.camera);
    b.world.scene().Destroy(*b.world.scene().Find("Other camera"));
    b.world.RunFrames(1);  // the cameras go at the end of this frame
    ASSERT_EQ(Camera::main(b.world), nullptr);
    // Away from the camera's old place, only the missing camera can be the reason for keeping the
    // turn.
    b.label->transform.SetPosition(Vec3(0, 0, 0));
    b.world.RunFrames(2);
    EXPECT_NEAR(glm::abs(glm::dot(b.label->transform.rotation(), before)), 1.0f, 1e-5f) << "no camera at all";
}
