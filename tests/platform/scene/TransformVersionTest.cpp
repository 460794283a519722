// A transform keeps its world values between reads and tells readers, by its
// version, whether anything up its chain changed. Both must follow every way
// code changes a transform; the count of writes must move with every change
// and with nothing else, since readers skip their work while it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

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
        top.transform.SetLocalPosition(Vec3(1, 0, 0));
        middle.transform.SetLocalPosition(Vec3(1, 0, 0));
        middle.transform.SetLocalScale(Vec3(2));
        child.transform.SetLocalPosition(Vec3(1, 0, 0));
        other.transform.SetLocalPosition(Vec3(0, 0, 10));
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
        {"its own position, whole", [](Chain& c) { c.child.transform.SetLocalPosition(Vec3(2, 0, 0)); }, {6, 0, 0}},
        {"its own position, one axis", [](Chain& c) { c.child.transform.SetLocalPosition(Vec3(1, 1, 0)); }, {4, 2, 0}},
        {"its own rotation", [](Chain& c) { c.child.transform.SetLocalRotation(EulerToQuat(Vec3(0, 90, 0))); },
         {4, 0, 0}},
        {"its own scale", [](Chain& c) { c.child.transform.SetLocalScale(Vec3(3, 1, 1)); }, {4, 0, 0}},
        {"the parent's position", [](Chain& c) { c.middle.transform.SetLocalPosition(Vec3(1, 0, 1)); }, {4, 0, 1}},
        {"the parent's scale", [](Chain& c) { c.middle.transform.SetLocalScale(Vec3(1)); }, {3, 0, 0}},
        {"the grandparent's rotation",
         [](Chain& c) { c.top.transform.SetLocalRotation(EulerToQuat(Vec3(0, 0, 90))); }, {1, 3, 0}},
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
    chain.middle.transform.SetLocalPosition(Vec3(1, 0, 0));
    chain.other.transform.SetLocalPosition(Vec3(5, 5, 5));  // not in the chain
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
    chain.top.transform.SetLocalPosition(Vec3(7, 0, 0));
    EXPECT_NE(t.version(), inPass) << "a write after the pass is seen";
    ExpectNear(t.position(), Vec3(10, 0, 0), "after the pass");
}

TEST(TransformVersion, WritesAreCountedWhenABitChangesAndOnlyThen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Chain&)> write;
        bool counts;
    };
    const Case cases[] = {
        {"the same position", [](Chain& c) { c.child.transform.SetLocalPosition(Vec3(1, 0, 0)); }, false},
        {"the same rotation", [](Chain& c) { c.child.transform.SetLocalRotation(kIdentity); }, false},
        {"the same parent", [](Chain& c) { c.child.SetParent(&c.middle, false); }, false},
        {"a new position", [](Chain& c) { c.child.transform.SetLocalPosition(Vec3(1, 0, 1)); }, true},
        {"-0 for 0", [](Chain& c) { c.child.transform.SetLocalPosition(Vec3(1, -0.0f, 0)); }, true},
        {"a new scale", [](Chain& c) { c.middle.transform.SetLocalScale(Vec3(3)); }, true},
        {"a new parent", [](Chain& c) { c.child.SetParent(&c.other, false); }, true},
        {"no parent", [](Chain& c) { c.child.SetParent(nullptr, false); }, true},
        {"a NaN, then the same NaN",
         [nan](Chain& c) {
             c.other.transform.SetLocalPosition(Vec3(nan));
             const std::uint64_t once = Transform::writes();
             c.other.transform.SetLocalPosition(Vec3(nan));
             EXPECT_EQ(Transform::writes(), once) << "the same bits again";
         },
         true},
    };
    for (const Case& c : cases) {
        Chain chain;
        const std::uint64_t before = Transform::writes();
        c.write(chain);
        EXPECT_EQ(Transform::writes() != before, c.counts) << c.name;
    }
}

// Readers compare what they saw, not how often it was written: a value put
// back before anyone looks changes nothing for them.
TEST(TransformVersion, AValueWrittenAndPutBackBeforeAnyoneLooksKeepsTheVersion) {
    Chain chain;
    Transform& t = chain.child.transform;
    const std::uint64_t first = t.version();
    chain.middle.transform.SetLocalPosition(Vec3(9, 9, 9));
    chain.middle.transform.SetLocalPosition(Vec3(1, 0, 0));
    EXPECT_EQ(t.version(), first);
    chain.middle.transform.SetLocalPosition(Vec3(9, 9, 9));
    EXPECT_NE(t.version(), first);
    ExpectNear(t.position(), Vec3(12, 9, 9), "after the parent moved");
}

// A write marks what is under it until someone looks; a mark stops at a
// transform already marked. A look inside a read pass, after a write the
// pass does not see, must leave the marks so that the next look sees it.
TEST(TransformVersion, AWriteUpTheChainIsSeenByEveryTransformUnderIt) {
    Chain chain;
    GameObject& sibling = chain.world.scene().CreateObject("Sibling", &chain.middle);
    Transform& t = chain.child.transform;
    ExpectNear(t.position(), Vec3(4, 0, 0), "at first");
    chain.top.transform.SetLocalPosition(Vec3(2, 0, 0));
    {
        const Transform::ReadPass pass;
        t.version();
        chain.top.transform.SetLocalPosition(Vec3(3, 0, 0));
        // Its first look: the parent answers as at its own first look in
        // the pass, and the sibling keeps a position for that answer.
        sibling.transform.position();
    }
    chain.top.transform.SetLocalPosition(Vec3(4, 0, 0));
    ExpectNear(sibling.transform.position(), Vec3(5, 0, 0), "the sibling after the pass");
    ExpectNear(t.position(), Vec3(7, 0, 0), "the child after the pass");

    // Only the parent is read between two writes of the grandparent: the
    // second write finds the child and the sibling still marked.
    chain.top.transform.SetLocalPosition(Vec3(5, 0, 0));
    chain.middle.transform.version();
    chain.top.transform.SetLocalPosition(Vec3(6, 0, 0));
    ExpectNear(t.position(), Vec3(9, 0, 0), "the child after two writes");
    ExpectNear(sibling.transform.position(), Vec3(7, 0, 0), "the sibling after two writes");
}

namespace {

// Every world value a transform keeps, as one record compared bit for bit.
struct WorldValues {
    Mat4 matrix;
    Vec3 inverseOfPoint;
    Quat rotation;
    Quat rotationSetBack;  // the local rotation a world rotation set on the child comes to
    Vec3 scale;
    Vec3 position;
};

using Read = void (*)(const Transform&);
void ReadMatrix(const Transform& t) { t.localToWorldMatrix(); }
void ReadInverse(const Transform& t) { t.InverseTransformPoint(Vec3(1, 2, 3)); }
void ReadRotation(const Transform& t) { t.rotation(); }
void ReadScale(const Transform& t) { t.lossyScale(); }
void ReadPosition(const Transform& t) { t.position(); }

WorldValues ValuesOf(Chain& c) {
    const Transform& t = c.child.transform;
    WorldValues v{t.localToWorldMatrix(), t.InverseTransformPoint(Vec3(1, 2, 3)), t.rotation(), kIdentity,
                  t.lossyScale(), t.position()};
    GameObject& probe = c.world.scene().CreateObject("Probe", &c.child);
    probe.transform.SetRotation(EulerToQuat(Vec3(10, 20, 30)));
    v.rotationSetBack = probe.transform.localRotation();
    return v;
}

void ExpectSameBits(const WorldValues& a, const WorldValues& b, const std::string& what) {
    EXPECT_TRUE(SameBits(a.matrix, b.matrix)) << what << ": matrix";
    EXPECT_TRUE(SameBits(a.inverseOfPoint, b.inverseOfPoint)) << what << ": point brought into the child";
    EXPECT_TRUE(SameBits(a.rotation, b.rotation)) << what << ": rotation";
    EXPECT_TRUE(SameBits(a.rotationSetBack, b.rotationSetBack)) << what << ": world rotation set under it";
    EXPECT_TRUE(SameBits(a.scale, b.scale)) << what << ": scale";
    EXPECT_TRUE(SameBits(a.position, b.position)) << what << ": position";
}

}  // namespace

// The world values are kept one by one, each built when it is first read
// after a change: whichever was read before a change, every one read after
// it is the one a chain built afresh in the changed pose gives, to the bit.
TEST(TransformVersion, EachWorldValueReadInAnyOrderFollowsEveryChange) {
    struct Change {
        const char* name;
        void (*apply)(Chain&);
    };
    const Change changes[] = {
        {"its own rotation", [](Chain& c) { c.child.transform.SetLocalRotation(EulerToQuat(Vec3(0, 35, 0))); }},
        {"its own position", [](Chain& c) { c.child.transform.SetLocalPosition(Vec3(0.3f, 0.1f, -2)); }},
        {"the parent's scale", [](Chain& c) { c.middle.transform.SetLocalScale(Vec3(0.5f, 3, 1)); }},
        {"the grandparent's rotation",
         [](Chain& c) { c.top.transform.SetLocalRotation(EulerToQuat(Vec3(15, 70, -5))); }},
        {"a world rotation of the parent", [](Chain& c) { c.middle.transform.SetRotation(EulerToQuat(Vec3(0, -90, 0))); }},
        {"a world move of the parent", [](Chain& c) { c.middle.transform.SetPosition(Vec3(-4, 1, 7)); }},
        {"a new parent", [](Chain& c) { c.child.SetParent(&c.other, true); }},
    };
    const std::pair<const char*, Read> firstReads[] = {
        {"nothing", nullptr},         {"the matrix", ReadMatrix}, {"the inverse", ReadInverse},
        {"the rotation", ReadRotation}, {"the scale", ReadScale},   {"the position", ReadPosition},
    };
    for (const Change& change : changes) {
        Chain fresh;
        change.apply(fresh);
        const WorldValues expected = ValuesOf(fresh);
        for (const auto& [readName, read] : firstReads) {
            Chain chain;
            if (read) {
                read(chain.child.transform);
                read(chain.middle.transform);
            }
            change.apply(chain);
            ExpectSameBits(ValuesOf(chain), expected, std::string(change.name) + " after reading " + readName);
        }
    }
}
