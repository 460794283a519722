// A transform keeps its world values between reads and tells readers, by its
// version, whether anything up its chain changed. Both must follow every way
// code changes a transform, the plain field writes included.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/loop/World.h"

using namespace lc;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Grandparent at x = 1, parent at x = 1 within it, scaled by 2; the child
// sits at x = 1 within the parent: at x = 4 in the world.
struct Chain {
    World world;
    GameObject& top = world.scene().CreateObject("Top");
    GameObject& middle = world.scene().CreateObject("Middle", &top);
    GameObject& child = world.scene().CreateObject("Child", &middle);
    GameObject& other = world.scene().CreateObject("Other");
    Chain() {
        top.transform.localPosition = Vec3(1, 0, 0);
        middle.transform.localPosition = Vec3(1, 0, 0);
        middle.transform.localScale = Vec3(2);
        child.transform.localPosition = Vec3(1, 0, 0);
        other.transform.localPosition = Vec3(0, 0, 10);
    }
};

}  // namespace

TEST(TransformVersion, EveryKindOfChangeUpTheChainIsSeenAndTheWorldValuesFollow) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
        Vec3 childPosition;  // in the world, after the change
    };
    const Case cases[] = {
        {"its own position, whole", [](Chain& c) { c.child.transform.localPosition = Vec3(2, 0, 0); }, {6, 0, 0}},
        {"its own position, one axis", [](Chain& c) { c.child.transform.localPosition.y = 1; }, {4, 2, 0}},
        {"its own rotation", [](Chain& c) { c.child.transform.localRotation = EulerToQuat(Vec3(0, 90, 0)); },
         {4, 0, 0}},
        {"its own scale", [](Chain& c) { c.child.transform.localScale.x = 3; }, {4, 0, 0}},
        {"the parent's position", [](Chain& c) { c.middle.transform.localPosition.z = 1; }, {4, 0, 1}},
        {"the parent's scale", [](Chain& c) { c.middle.transform.localScale = Vec3(1); }, {3, 0, 0}},
        {"the grandparent's rotation",
         [](Chain& c) { c.top.transform.localRotation = EulerToQuat(Vec3(0, 0, 90)); }, {1, 3, 0}},
        {"a world move", [](Chain& c) { c.child.transform.SetPosition(Vec3(0, 5, 0)); }, {0, 5, 0}},
        {"a new parent, keeping the world pose",
         [](Chain& c) { c.child.SetParent(&c.other, true); }, {4, 0, 0}},
        {"a new parent, keeping the local values",
         [](Chain& c) { c.child.SetParent(&c.other, false); }, {1, 0, 10}},
    };
    for (const Case& c : cases) {
        Chain chain;
        Transform& t = chain.child.transform;
        ExpectNear(t.position(), Vec3(4, 0, 0), std::string(c.name) + ": before");
        const std::uint64_t before = t.version();
        c.change(chain);
        EXPECT_NE(t.version(), before) << c.name;
        ExpectNear(t.position(), c.childPosition, c.name);
        ExpectNear(Vec3(t.localToWorldMatrix()[3]), c.childPosition, std::string(c.name) + ": matrix");
    }
}

TEST(TransformVersion, StaysWhileNothingChangesAndAfterTheSameValueIsWrittenAgain) {
    Chain chain;
    Transform& t = chain.child.transform;
    const std::uint64_t first = t.version();
    EXPECT_EQ(t.version(), first);
    chain.world.RunFrames(3);
    EXPECT_EQ(t.version(), first) << "frames alone changed nothing";
    chain.middle.transform.localPosition = Vec3(1, 0, 0);
    chain.other.transform.localPosition = Vec3(5, 5, 5);  // not in the chain
    EXPECT_EQ(t.version(), first);
    EXPECT_NE(chain.other.transform.version(), first);
}

TEST(TransformVersion, AReadPassAnswersOnceForEachTransformAndLooksAgainAfterIt) {
    Chain chain;
    Transform& t = chain.child.transform;
    std::uint64_t inPass = 0;
    {
        const Transform::ReadPass pass;
        inPass = t.version();
        EXPECT_EQ(chain.middle.transform.version(), chain.middle.transform.version());
    }
    chain.top.transform.localPosition.x = 7;
    EXPECT_NE(t.version(), inPass) << "a write after the pass is seen";
    ExpectNear(t.position(), Vec3(10, 0, 0), "after the pass");
}
