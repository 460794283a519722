// The overlap worked out from the shapes must be the one Bullet's narrow
// phase gives whenever it is sure: the trigger contacts of moving colliders
// depend on it step after step.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/ShapeOverlap.h"

using lc::physics_detail::ClassifyOverlap;
using lc::physics_detail::Overlap;

namespace {

// Depth in Bullet's units that two shapes must sink into each other before it counts as touching.
// Both sides of each comparison use it: ClassifyOverlap takes it as an argument and Probe tests
// against it, so the two must stay equal.
constexpr double kSlop = 1e-3;
constexpr double kBand = kSlop / 2;  // as the physics asks

// Bullet's own answer, as the physics asks it of a pair of colliders.
class BulletReference {
public:
    // Each object here takes the address of ones declared before it, and members are built in
    // declaration order, so config_ must stay first and world_ last.
    BulletReference() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}

    // The two objects live only for this call and are never added to world_, so no broadphase pair
    // is needed and one query leaves no object behind for the next. The shapes are borrowed from
    // the caller.
    bool Touching(btCollisionShape& a, const btTransform& ta, btCollisionShape& b, const btTransform& tb) {
        btCollisionObject oa, ob;
        oa.setCollisionShape(&a);
        oa.setWorldTransform(ta);
        ob.setCollisionShape(&b);
        ob.setWorldTransform(tb);
        Probe probe;
        world_.contactPairTest(&oa, &ob, probe);
        return probe.touching;
    }

private:
    struct Probe final : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet reports depth as a negative distance: a point at -0.005 counts, one at 0 or
            // -0.0005 does not. One deep point is enough and nothing resets the flag, hence a
            // fresh Probe for each query.
            if (point.getDistance() < -kSlop) touching = true;
            return 0;
        }
    };
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
};

// The sizes are half extents, so 0.05 gives a slab 0.1 thick.
std::unique_ptr<btConvexInternalShape> Box(float x, float y, float z, float margin = 0.01f) {
    auto box = std::make_unique<btBoxShape>(btVector3(x, y, z));
    // For a box the margin is taken out of the given size, not added around it, so the outer faces
    // stay put.
    box->setMargin(margin);
    return box;
}

// The straight part excludes the two round caps: radius 0.3 with 1.2 straight stands 1.8 tall. An
// axis other than 0 or 2 gives a capsule along y.
std::unique_ptr<btConvexInternalShape> Capsule(int axis, float radius, float straight) {
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
    return std::make_unique<btCapsuleShape>(radius, straight);
}

btTransform At(float x, float y, float z, const btQuaternion& q = btQuaternion::getIdentity()) {
    return btTransform(q, btVector3(x, y, z));
}

}  // namespace

TEST(ShapeOverlap, PlainCasesAreDecidedAsBulletDecidesThem) {
    struct Case {
        std::string name;
        std::unique_ptr<btConvexInternalShape> a, b;
        btTransform ta, tb;
        Overlap expected;
    };
    std::vector<Case> cases;
    auto add = [&](std::string name, std::unique_ptr<btConvexInternalShape> a, btTransform ta,
                   std::unique_ptr<btConvexInternalShape> b, btTransform tb, Overlap expected) {
        cases.push_back({std::move(name), std::move(a), std::move(b), ta, tb, expected});
    };
    // A customer's capsule (radius 0.3, 1.8 tall) over a floor slab whose top is at y = 0.
    add("standing on the floor", Box(5, 0.05f, 5), At(0, -0.05f, 0), Capsule(1, 0.3f, 1.2f), At(0, 0.9f, 0),
        Overlap::No);
    add("a hand's breadth above it", Box(5, 0.05f, 5), At(0, -0.05f, 0), Capsule(1, 0.3f, 1.2f), At(0, 1.0f, 0),
        Overlap::No);
    add("sunk 5 mm into it", Box(5, 0.05f, 5), At(0, -0.05f, 0), Capsule(1, 0.3f, 1.2f), At(0, 0.895f, 0),
        Overlap::Yes);
    add("inside a zone", Box(1, 1, 1), At(0, 1, 0), Capsule(1, 0.3f, 0.4f), At(0.2f, 1, 0), Overlap::Yes);
    // Turned by an eighth of a circle, the box reaches 0.707 along x instead of 0.5, still short
    // of the capsule's side at 0.9.
    add("beside a turned box", Box(0.5f, 1, 0.5f), At(0, 1, 0, btQuaternion(btVector3(0, 1, 0), 0.785f)),
        Capsule(1, 0.3f, 1.2f), At(1.2f, 0.9f, 0), Overlap::No);
    // The capsule's axis passes 0.1 above and 0.1 beside the edge, about 0.14 away, which is less
    // than its radius of 0.2.
    add("lying across a box's edge", Box(0.5f, 0.5f, 0.5f), At(0, 0.5f, 0), Capsule(0, 0.2f, 2),
        At(0, 1.1f, 0.6f), Overlap::Yes);
    add("two walkers apart", Capsule(1, 0.3f, 1.2f), At(0, 0.9f, 0), Capsule(1, 0.3f, 1.2f), At(0.7f, 0.9f, 0),
        Overlap::No);
    add("two walkers bumping", Capsule(1, 0.3f, 1.2f), At(0, 0.9f, 0), Capsule(1, 0.3f, 1.2f), At(0.5f, 0.9f, 0),
        Overlap::Yes);
    add("a pad under a box", Box(0.6f, 0.05f, 0.6f), At(0, 0.05f, 0), Box(0.4f, 0.4f, 0.4f), At(0.3f, 0.4f, 0.1f),
        Overlap::Yes);
    add("boxes a step apart", Box(0.5f, 0.5f, 0.5f), At(0, 0.5f, 0), Box(0.5f, 0.5f, 0.5f),
        At(1.5f, 0.5f, 0, btQuaternion(btVector3(0, 1, 0), 0.3f)), Overlap::No);

    BulletReference bullet;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Overlap got = ClassifyOverlap(*c.a, c.ta, *c.b, c.tb, kSlop, kBand);
        EXPECT_EQ(got, c.expected);
        // Checking Bullet too proves the expected column itself, so a wrong table entry can't pass
        // as agreement.
        EXPECT_EQ(bullet.Touching(*c.a, c.ta, *c.b, c.tb), c.expected == Overlap::Yes) << "Bullet itself";
    }
}

// Boxes and capsules of many sizes thrown together at random, turned any
// way: every answer given agrees with Bullet's, and most are given.
TEST(ShapeOverlap, AgreesWithBulletOnShapesThrownTogether) {
    // The fixed seed makes a build draw the same pairs on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };
    auto anyTurn = [&] {
        btQuaternion q(in(-1, 1), in(-1, 1), in(-1, 1), in(-1, 1));
        // A quaternion of almost no length has no usable direction to normalise, so it becomes no
        // turn.
        return q.length2() > 1e-6f ? q.normalized() : btQuaternion::getIdentity();
    };
    auto anyShape = [&]() -> std::unique_ptr<btConvexInternalShape> {
        if (unit(random) < 0.5f) return Box(in(0.02f, 1.5f), in(0.02f, 1.5f), in(0.02f, 1.5f), unit(random) < 0.8f ? 0.01f : 0.04f);
        // The cast cuts off the fraction, so the axis is 0, 1 or 2: a draw of 1.495 gives 1.
        // Staying below 3 keeps the three about equally likely.
        return Capsule(static_cast<int>(in(0, 2.99f)), in(0.05f, 0.6f), in(0, 2));
    };
    BulletReference bullet;
    int decided = 0, disagreements = 0;
    constexpr int kPairs = 4000;
    for (int i = 0; i < kPairs; ++i) {
        auto a = anyShape();
        auto b = anyShape();
        const btTransform ta = At(0, 0, 0, anyTurn());
        const btTransform tb = At(in(-2, 2), in(-2, 2), in(-2, 2), anyTurn());
        const Overlap got = ClassifyOverlap(*a, ta, *b, tb, kSlop, kBand);
        // Unsure is no claim about the pair, so it counts as neither decided nor wrong.
        if (got == Overlap::Unsure) continue;
        ++decided;
        if ((got == Overlap::Yes) != bullet.Touching(*a, ta, *b, tb)) ++disagreements;
    }
    EXPECT_EQ(disagreements, 0);
    // Without this bound, a classifier that answered Unsure to everything would pass with no
    // disagreements. More than 3000 of the 4000 pairs must be decided.
    EXPECT_GT(decided, kPairs * 3 / 4);
}

// The sphere is tried in either position, once deep inside the box and once 3.5 clear of it, so
// Unsure must come from the kind of shape and not from a close call.
TEST(ShapeOverlap, ShapesItDoesNotKnowAreLeftToBullet) {
    btSphereShape sphere(0.5f);
    btBoxShape box(btVector3(1, 1, 1));
    EXPECT_EQ(ClassifyOverlap(sphere, At(0, 0, 0), box, At(0, 0, 0), kSlop, kBand), Overlap::Unsure);
    EXPECT_EQ(ClassifyOverlap(box, At(0, 0, 0), sphere, At(5, 0, 0), kSlop, kBand), Overlap::Unsure);
}
