#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace lc;
using namespace lc::test;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A free box: unit size, mass 2, no gravity unless asked.
Rigidbody& AddBody(GameObject& o, bool gravity = false) {
    AddBox(o, Vec3(1.0f), false);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 2;
    rb.angularDrag = 0;
    rb.useGravity = gravity;
    return rb;
}

struct ExplosionCase {
    const char* name;
    Vec3 offset;     // body position from the centre
    Vec3 direction;  // expected push direction
    float falloff;   // expected share of the full push
};

class Explosion : public ::testing::TestWithParam<ExplosionCase> {};

// force 8, radius 10, mass 2: a full push is a change of velocity of 4.
TEST_P(Explosion, PushesAwayFromTheCentreFallingOffLinearly) {
    const ExplosionCase& c = GetParam();
    World w;
    const Vec3 centre(1, 2, 3);
    GameObject& piece = Place(w, "Piece", centre + c.offset);
    Rigidbody& rb = AddBody(piece);
    rb.SetVelocity(Vec3(0.5f, 0, 0));

    rb.AddExplosionForce(8, centre, 10);
    const Vec3 change = rb.velocity() - Vec3(0.5f, 0, 0);
    ExpectNear(change, c.direction * (4.0f * c.falloff), 1e-5f);

    StepOnce(w);
    ExpectNear(piece.transform.position(), centre + c.offset + rb.velocity() * 0.02f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, Explosion,
    ::testing::Values(ExplosionCase{"AtTheCentreStraightUp", Vec3(0.0f), Vec3(0, 1, 0), 1.0f},
                      ExplosionCase{"QuarterOut", Vec3(2.5f, 0, 0), Vec3(1, 0, 0), 0.75f},
                      ExplosionCase{"HalfOutSlanted", Vec3(3, 0, -4), Vec3(0.6f, 0, -0.8f), 0.5f},
                      ExplosionCase{"NearTheEdge", Vec3(0, -9, 0), Vec3(0, -1, 0), 0.1f},
                      ExplosionCase{"AtTheRadius", Vec3(0, 10, 0), Vec3(0, 1, 0), 0.0f},
                      ExplosionCase{"Beyond", Vec3(0, 0, 25), Vec3(0, 0, 1), 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ExplosionDoesNotMoveKinematicBodies) {
    World w;
    GameObject& o = Place(w, "O", Vec3(1, 0, 0));
    Rigidbody& rb = AddBody(o);
    rb.isKinematic = true;
    StepOnce(w);
    rb.AddExplosionForce(100, Vec3(0.0f), 10);
    Steps(w, 3);
    EXPECT_EQ(o.transform.position(), Vec3(1, 0, 0));
}

struct FreezeCase {
    const char* name;
    bool x, y, z;
};

class FrozenAxes : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(FrozenAxes, StayPutUnderGravityPushesAndSpin) {
    const FreezeCase& c = GetParam();
    World w;
    GameObject& o = Place(w, "O", Vec3(0, 5, 0));
    Rigidbody& rb = AddBody(o, true);
    rb.freezePositionX = c.x;
    rb.freezePositionY = c.y;
    rb.freezePositionZ = c.z;
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    rb.SetVelocity(Vec3(1, 2, 3));  // speed it had before the freeze
    rb.SetAngularVelocity(Vec3(3, 2, 1));
    StepOnce(w);
    rb.AddExplosionForce(20, Vec3(-1, 4, -1), 10);
    Steps(w, 10);

    const Vec3 p = o.transform.position();
    EXPECT_EQ(p.x == 0, c.x);
    EXPECT_EQ(p.y == 5, c.y);
    EXPECT_EQ(p.z == 0, c.z);
    EXPECT_EQ(o.transform.rotation(), kIdentity);
}

INSTANTIATE_TEST_SUITE_P(Axes, FrozenAxes,
                         ::testing::Values(FreezeCase{"None", false, false, false},
                                           FreezeCase{"X", true, false, false},
                                           FreezeCase{"Y", false, true, false},
                                           FreezeCase{"XZ", true, false, true},
                                           FreezeCase{"All", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ground money piece: knocked up, then frozen and flown to the player by
// code, which moves it although every axis is frozen.
TEST(Rigidbody, FrozenBodyStillFollowsCode) {
    World w;
    GameObject& piece = Place(w, "Piece", Vec3(0, 0.5f, 0));
    Rigidbody& rb = AddBody(piece, true);
    rb.AddExplosionForce(50, Vec3(0, -0.5f, 0), 50);
    Steps(w, 5);
    const Vec3 high = piece.transform.position();
    EXPECT_GT(high.y, 0.5f);
    rb.freezePositionX = rb.freezePositionY = rb.freezePositionZ = true;
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    Steps(w, 5);
    EXPECT_EQ(piece.transform.position(), high);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));
    for (int i = 1; i <= 5; ++i) {
        piece.transform.SetPosition(high + Vec3(i * 0.5f, 0, 0));
        StepOnce(w);
        EXPECT_EQ(piece.transform.position(), high + Vec3(i * 0.5f, 0, 0));
    }
}

TEST(Rigidbody, KinematicBodyFollowsItsMovedTransformAndPushes) {
    World w;
    Place(w, "Floor", Vec3(0, -0.5f, 0)).AddComponent<BoxCollider>().size = Vec3(30, 1, 30);
    GameObject& pusher = Place(w, "Pusher", Vec3(-3, 0.5f, 0));
    Rigidbody& kinematic = AddBody(pusher);
    kinematic.isKinematic = true;
    GameObject& crate = Place(w, "Crate", Vec3(0, 0.5f, 0));
    AddBody(crate, true);
    Steps(w, 10);
    const float crateStart = crate.transform.position().x;

    // A tween-like walk to x = 2, 0.05 a step.
    for (int i = 1; i <= 100; ++i) {
        pusher.transform.SetPosition(Vec3(-3 + 0.05f * i, 0.5f, 0));
        StepOnce(w);
        ExpectNear(kinematic.position(), pusher.transform.position(), 1e-5f);
        ASSERT_EQ(pusher.transform.position().x, -3 + 0.05f * i) << "the body never moves its object";
    }
    EXPECT_GT(crate.transform.position().x, crateStart + 2.5f) << "the crate is pushed ahead";
}

TEST(Rigidbody, FallsOntoTheFloorAndWritesItsPose) {
    World w;
    Place(w, "Floor", Vec3(0, -0.5f, 0)).AddComponent<BoxCollider>().size = Vec3(30, 1, 30);
    GameObject& crate = Place(w, "Crate", Vec3(2, 3, 1));
    GameObject& balloon = Place(w, "Balloon", Vec3(-2, 3, 1));
    AddBody(crate, true);
    AddBody(balloon, false);
    w.RunFor(0.5);
    // Free fall for half a second: 9.81 / 2 * 0.5^2 = 1.23, on 50 steps.
    EXPECT_NEAR(crate.transform.position().y, 3 - 1.25f, 0.05f);
    w.RunFor(2.0);
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.transform.position().x, 2, 1e-3f);
    EXPECT_EQ(balloon.transform.position(), Vec3(-2, 3, 1));
}

// A wide floor with a trigger pad standing on it, its contacts logged under "Pad".
void FloorWithAPad(World& w, ContactLog& log) {
    Place(w, "Floor", Vec3(0, -0.5f, 0)).AddComponent<BoxCollider>().size = Vec3(30, 1, 30);
    GameObject& pad = Place(w, "Pad", Vec3(0, 0.5f, 0));
    AddBox(pad, Vec3(2, 1, 2), true);
    Record(pad, log);
}

// A crate falls into a pad on the floor and comes to rest there, asleep:
// the pad keeps it from the step it came in to the last, with no end and no
// second beginning when it stops moving.
TEST(Rigidbody, BodyComingToRestInATriggerStaysInContact) {
    World w;
    ContactLog log;
    FloorWithAPad(w, log);
    GameObject& crate = Place(w, "Crate", Vec3(0, 2, 0));
    AddBody(crate, true);
    w.RunFor(4.0);
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.02f) << "at rest on the floor";
    EXPECT_EQ(CountOf(log, "enter", "Pad"), 1);
    EXPECT_EQ(CountOf(log, "exit", "Pad"), 0);
    ASSERT_FALSE(log.empty());
    // Entries carry the steps finished before the call: one stay a step
    // after the enter, up to the last step run.
    EXPECT_EQ(CountOf(log, "stay", "Pad"), w.clock().fixedStepCount - 1 - log.front().step);
}

// A world of colliders alone takes a shorter step than one with a body in
// it: a crate that joins it falls from its first step, lands and sets off
// the pad it lands in, and held still again it stays in contact with the
// pad while the world steps without a body.
TEST(Rigidbody, JoinsAndLeavesAWorldOfCollidersAlone) {
    World w;
    ContactLog log;
    FloorWithAPad(w, log);
    w.RunFor(0.5);
    EXPECT_TRUE(log.empty()) << "a pad set on the floor does not touch it";

    GameObject& crate = Place(w, "Crate", Vec3(0, 3, 0));
    Rigidbody& body = AddBody(crate, true);
    w.RunFor(0.5);
    EXPECT_NEAR(crate.transform.position().y, 3 - 1.25f, 0.05f) << "free fall from its first step";
    w.RunFor(2.5);
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.02f) << "at rest on the floor";
    EXPECT_EQ(CountOf(log, "enter", "Pad"), 1);

    body.SetEnabled(false);
    const Vec3 held = crate.transform.position();
    w.RunFor(1.0);
    EXPECT_EQ(crate.transform.position(), held);
    EXPECT_EQ(CountOf(log, "enter", "Pad"), 1);
    EXPECT_EQ(CountOf(log, "exit", "Pad"), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), (ContactEntry{"stay", "Pad", "Crate", w.clock().fixedStepCount - 1}));
}

// A body's shape is its solid colliders, wherever their centres are; a
// trigger on it does not hold it up.
TEST(Rigidbody, ShapeOfSeveralAndOffsetColliders) {
    World w;
    Place(w, "Floor", Vec3(0, -0.5f, 0)).AddComponent<BoxCollider>().size = Vec3(30, 1, 30);
    GameObject& lifted = Place(w, "Lifted", Vec3(-3, 3, 0));
    AddBox(lifted, Vec3(1.0f), false).center = Vec3(0, 0.5f, 0);
    lifted.AddComponent<Rigidbody>();
    GameObject& stool = Place(w, "Stool", Vec3(0, 3, 0));
    AddBox(stool, Vec3(1, 0.2f, 1), false).center = Vec3(0, 1.0f, 0);
    AddBox(stool, Vec3(0.2f, 1, 0.2f), false).center = Vec3(0, 0.5f, 0);
    AddBox(stool, Vec3(4, 0.2f, 4), true).center = Vec3(0, -1, 0);
    stool.AddComponent<Rigidbody>().freezeRotationX = true;
    GameObject& doomed = Place(w, "Doomed", Vec3(3, 3, 0));
    AddBody(doomed, true);
    w.RunFor(0.3);
    w.scene().Destroy(doomed);
    w.RunFor(2.0);
    EXPECT_NEAR(lifted.transform.position().y, 0.0f, 0.03f);
    EXPECT_NEAR(stool.transform.position().y, 0.0f, 0.03f);
    EXPECT_EQ(w.scene().objectCount(), 3u);
}

// Switched off, a body stops where it is and its collider stands there as
// a solid; switched on again, it carries on.
TEST(Rigidbody, DisabledBodyHoldsStillAndIsSolid) {
    World w;
    GameObject& shelf = Place(w, "Shelf", Vec3(0, 3, 0));
    Rigidbody& shelfBody = AddBody(shelf, true);
    GameObject& box = Place(w, "Box", Vec3(0, 5, 0));
    AddBody(box, true);
    StepOnce(w);
    shelfBody.SetEnabled(false);
    const Vec3 held = shelf.transform.position();
    w.RunFor(1.5);
    EXPECT_EQ(shelf.transform.position(), held);
    EXPECT_EQ(shelfBody.position(), held) << "no simulation goes on out of sight";
    EXPECT_NEAR(box.transform.position().y, held.y + 1, 0.03f) << "the box lands on the held shelf";

    shelfBody.SetEnabled(true);
    w.RunFor(0.5);
    EXPECT_LT(shelf.transform.position().y, held.y - 0.5f);
    EXPECT_LT(box.transform.position().y, held.y + 0.5f);
}

TEST(Rigidbody, MovedByCodeItJumpsThereAndKeepsItsSpeed) {
    World w;
    GameObject& o = Place(w, "O", Vec3(0.0f));
    Rigidbody& rb = AddBody(o);
    rb.SetVelocity(Vec3(1, 0, 0));
    StepOnce(w);
    o.transform.SetPosition(Vec3(10, 0, 0));
    StepOnce(w);
    ExpectNear(o.transform.position(), Vec3(10.02f, 0, 0), 1e-5f);
    ExpectNear(rb.velocity(), Vec3(1, 0, 0), 1e-6f);
}

TEST(Rigidbody, DragSlowsByOneOverOnePlusDragPerStep) {
    World w;
    GameObject& o = Place(w, "O", Vec3(0.0f));
    Rigidbody& rb = AddBody(o);
    rb.drag = 1;
    rb.SetVelocity(Vec3(4, 0, 0));
    Steps(w, 50);
    EXPECT_NEAR(rb.velocity().x, 4 * std::pow(1 / 1.02f, 50.0f), 1e-3f);
}

// A body holding still leaves its object as it was, so its sync has
// nothing to take step after step; a setting changed then still reaches
// the next step, each on its own.
TEST(Rigidbody, EverySettingChangedWhileItHoldsStillReachesTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> change;
        std::function<void(const GameObject&, const Rigidbody&)> expect;
    };
    const Case cases[] = {
        {"drag",
         [](Rigidbody& rb) {
             rb.drag = 3;
             rb.SetVelocity(Vec3(1, 0, 0));
         },
         [](const GameObject&, const Rigidbody& rb) { EXPECT_NEAR(rb.velocity().x, 1 / 1.06f, 1e-5f); }},
        {"a frozen axis",
         [](Rigidbody& rb) {
             rb.freezePositionX = true;
             rb.SetVelocity(Vec3(1, 0, 0));
         },
         [](const GameObject& o, const Rigidbody&) { EXPECT_EQ(o.transform.position().x, 0.0f); }},
        {"gravity", [](Rigidbody& rb) { rb.useGravity = true; },
         [](const GameObject&, const Rigidbody& rb) { EXPECT_LT(rb.velocity().y, -0.1f); }},
        {"kinematic",
         [](Rigidbody& rb) {
             rb.isKinematic = true;
             rb.SetVelocity(Vec3(1, 0, 0));
         },
         [](const GameObject& o, const Rigidbody&) { EXPECT_EQ(o.transform.position(), Vec3(0.0f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& o = Place(w, "O", Vec3(0.0f));
        Rigidbody& rb = AddBody(o);
        Steps(w, 10);  // still and awake, well before it could fall asleep
        ASSERT_EQ(o.transform.position(), Vec3(0.0f));
        c.change(rb);
        StepOnce(w);
        c.expect(o, rb);
    }
}

TEST(Rigidbody, VelocitySetBeforeItJoinsTheWorld) {
    World w;
    GameObject& o = w.scene().CreateObject("O");
    o.SetActive(false);
    Rigidbody& rb = AddBody(o);
    rb.SetVelocity(Vec3(0, 0, 2));
    EXPECT_EQ(rb.velocity(), Vec3(0, 0, 2));
    o.SetActive(true);
    Steps(w, 50);
    ExpectNear(o.transform.position(), Vec3(0, 0, 2), 1e-4f);
}

// The pickup of a ground money piece: the player's trigger volume touches
// the piece's solid box, the handler turns the box off and knocks the piece
// away; it leaves without touching anything more.
class PickUp : public Component {
public:
    int taken = 0;
    void OnTriggerEnter(Collider& other) override {
        if (!other.gameObject().CompareTag("GroundMoney")) return;
        ++taken;
        Rigidbody* rb = other.attachedRigidbody();
        other.SetEnabled(false);
        rb->AddExplosionForce(50, transform().position(), 50);
    }
};

TEST(Rigidbody, CollidersOfBodiesMakeContactsAndCanBeTurnedOff) {
    World w;
    ContactLog log;
    Place(w, "Floor", Vec3(0, -0.5f, 0)).AddComponent<BoxCollider>().size = Vec3(30, 1, 30);
    GameObject& piece = Place(w, "Piece", Vec3(0, 0.1f, 0));
    piece.tag = "GroundMoney";
    BoxCollider& box = AddBox(piece, Vec3(0.4f, 0.2f, 0.4f), false);
    auto& rb = piece.AddComponent<Rigidbody>();
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    w.RunFor(0.5);  // settles on the floor
    EXPECT_NEAR(piece.transform.position().y, 0.1f, 0.02f);

    GameObject& player = Place(w, "Player", Vec3(-3, 1, 0));
    AddBox(player, Vec3(1, 2, 1), true);
    auto& pickUp = player.AddComponent<PickUp>();
    Record(player, log);
    for (int i = 0; i < 30; ++i) {
        player.transform.Translate(Vec3(0.1f, 0, 0));
        StepOnce(w);
    }
    EXPECT_EQ(pickUp.taken, 1);
    EXPECT_EQ(CountOf(log, "exit", "Player"), 1) << "the box turned off ends the contact";
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    // Without its box the piece falls through the floor.
    w.RunFor(1.0);
    EXPECT_LT(piece.transform.position().y, -1.0f);
}

TEST(Rigidbody, SceneFields) {
    World w;
    GameObject& o = Place(w, "O", Vec3(0.0f));
    auto& rb = o.AddComponent<Rigidbody>();
    FieldReader reader;
    reader.Set(rb, "mass", 3);
    reader.Set(rb, "drag", 0.5);
    reader.Set(rb, "useGravity", false);
    reader.Set(rb, "isKinematic", true);
    reader.Set(rb, "freezePositionY", true);
    reader.Set(rb, "freezeRotationZ", true);
    EXPECT_EQ(rb.mass, 3.0f);
    EXPECT_EQ(rb.drag, 0.5f);
    EXPECT_FALSE(rb.useGravity);
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_TRUE(rb.freezePositionY);
    EXPECT_TRUE(rb.freezeRotationZ);
    EXPECT_FALSE(rb.freezeRotationX);
    EXPECT_THROW(reader.Set(rb, "mass", "heavy"), SceneError);
}

}  // namespace
