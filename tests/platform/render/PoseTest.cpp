// Figures and doors posed from their animation controller when drawn,
// against a stand-in controller.
#include <gtest/gtest.h>

#include <string>

#include "platform/loop/World.h"
#include "platform/render/DoorSwing.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PoseSource.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/WalkSwing.h"

using namespace lc;

namespace {

class FakeAnimator : public Component, public PoseSource {
public:
    float GetFloat(std::string_view p) const override { return p == "Stride" ? blend : 0.0f; }
    std::string_view currentStateName() const override { return state; }
    float blend = 0;
    std::string state;
};

// The drawn rotation of the only box in the scene, as its up axis.
Vec3 DrawnUp(World& w, double gameSeconds, float realSeconds) {
    SceneCollector collector;
    collector.Collect(w.scene(), nullptr, gameSeconds, realSeconds);
    const auto& boxes = collector.meshes()[static_cast<int>(PrimitiveType::Box)].instances;
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? Vec3(0.0f) : glm::normalize(Vec3(boxes[0].model[1]));
}

TEST(Pose, LegsSwingWithTheBlend) {
    World w;
    GameObject& figure = w.scene().CreateObject("Customer");
    auto& animator = figure.AddComponent<FakeAnimator>();
    GameObject& leg = w.scene().CreateObject("Leg", &figure);
    leg.AddComponent<MeshRenderer>();
    auto& swing = leg.AddComponent<WalkSwing>();
    swing.amplitude = 30;
    swing.stepsPerSecond = 1;
    swing.strideParameter = "Stride";
    const double peak = 0.25;  // a quarter stride: the swing's widest
    animator.blend = 0;
    EXPECT_NEAR(glm::distance(DrawnUp(w, peak, 0), Vec3(0, 1, 0)), 0.0f, 1e-5f);
    animator.blend = 1;
    const Vec3 up = DrawnUp(w, peak, 0);
    EXPECT_NEAR(up.y, std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(std::fabs(up.z), std::sin(glm::radians(30.0f)), 1e-4f);
    animator.blend = 0.5f;
    EXPECT_NEAR(DrawnUp(w, peak, 0).y, std::cos(glm::radians(15.0f)), 1e-4f);
    // The opposite leg is at the other end of the stride.
    swing.phase = 0.5f;
    animator.blend = 1;
    EXPECT_NEAR(DrawnUp(w, peak, 0).z, -up.z, 1e-4f);
    EXPECT_EQ(leg.transform.localRotation(), kIdentity);  // drawn only
}

TEST(Pose, DoorsSwingOpenAndShutWithTheirStates) {
    World w;
    GameObject& door = w.scene().CreateObject("Door");
    auto& animator = door.AddComponent<FakeAnimator>();
    door.AddComponent<MeshRenderer>();
    auto& swing = door.AddComponent<DoorSwing>();
    swing.openAngle = 90;
    swing.swingSeconds = 0.5f;
    swing.axis = Vec3(1, 0, 0);  // so the box's up axis shows the angle
    swing.openState = "Open";
    DrawnUp(w, 0, 0.25f);
    EXPECT_FLOAT_EQ(swing.shownAngle(), 0);  // no state yet: shut
    animator.state = "Open";
    DrawnUp(w, 0, 0.25f);
    EXPECT_FLOAT_EQ(swing.shownAngle(), 45);
    const Vec3 open = DrawnUp(w, 0, 1.0f);
    EXPECT_FLOAT_EQ(swing.shownAngle(), 90);
    EXPECT_NEAR(open.y, 0.0f, 1e-5f);
    animator.state = "Shut";
    DrawnUp(w, 0, 0.4f);
    EXPECT_FLOAT_EQ(swing.shownAngle(), 18);
    DrawnUp(w, 0, 1.0f);
    EXPECT_FLOAT_EQ(swing.shownAngle(), 0);
}

}  // namespace
