/*
 * Steps a small physics world and compares the enter, stay and exit calls that components receive
 * with the calls expected. A test places objects, gives them colliders and attaches recorders that
 * append to one ContactLog; then it moves or edits something, steps, and reads the log per object.
 * An entry names the phase, the object called, the other object and a step number counted from 0.
 * Edits between steps are expected to show at the next step, while a destroyed object still takes
 * part in one more step and its partner's exit follows in the same frame.
 */
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "support/TransformEdits.h"

using namespace lc;
using namespace lc::test;

namespace {

enum class Shape { Box, Capsule };

// Each listed case sets at least one trigger flag, because two solids would produce no contact at
// all.
struct PairCase {
    const char* name;
    Shape a, b;
    bool aTrigger, bTrigger;
};

// Both shapes reach 0.5 from their centre along X: half of the box's edge of 1, or the capsule's
// radius. Two of them on the X axis therefore overlap when their centres are less than 1 apart,
// the x < 1.0f used below.
Collider& AddShape(GameObject& o, Shape s, bool trigger) {
    if (s == Shape::Box) return AddBox(o, Vec3(1.0f), trigger);
    return AddCapsule(o, 0.5f, 2.0f, trigger);
}

class ContactPhases : public ::testing::TestWithParam<PairCase> {};

// B passes through A, one physics step per position: apart, touching for
// three steps, apart again.
TEST_P(ContactPhases, BeginContinueEndOnePerStep) {
    const PairCase& c = GetParam();
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(3, 0, 0));
    AddShape(a, c.a, c.aTrigger);
    AddShape(b, c.b, c.bTrigger);
    Record(a, log);
    Record(b, log);

    const PhysicsWorld& physics = w.System<PhysicsWorld>();
    const Collider& ca = *a.GetComponent<Collider>();
    const Collider& cb = *b.GetComponent<Collider>();
    // These are steps 0 to 5. Steps 1 to 3 overlap by 0.1, 0.5 and 0.1, and step 4 must end the
    // contact. The second 3.0f at the end shows that the exit is not sent again.
    for (float x : {3.0f, 0.9f, 0.5f, 0.9f, 3.0f, 3.0f}) {
        b.transform.SetPosition(Vec3(x, 0, 0));
        StepOnce(w);
        EXPECT_EQ(physics.AreTouching(ca, cb), x < 1.0f) << x;
    }
    const ContactLog expectedA = {
        {"enter", "A", "B", 1}, {"stay", "A", "B", 2}, {"stay", "A", "B", 3}, {"exit", "A", "B", 4}};
    const ContactLog expectedB = {
        {"enter", "B", "A", 1}, {"stay", "B", "A", 2}, {"stay", "B", "A", 3}, {"exit", "B", "A", 4}};
    EXPECT_EQ(Of(log, "A"), expectedA);
    EXPECT_EQ(Of(log, "B"), expectedB);
}

// B comes up to A's side and goes: far, within the broadphase's fattened
// leaves of A, its bounds within Bullet's contact threshold of A's, a
// fraction of a millimetre into A, two millimetres in, and back; then it
// jumps in from far away. Only the two millimetres touch.
TEST_P(ContactPhases, TouchingOnlyOnceTheShapesOverlapWhereverTheBoundsAre) {
    const PairCase& c = GetParam();
    World w;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(3, 0, 0));
    AddShape(a, c.a, c.aTrigger);
    AddShape(b, c.b, c.bTrigger);
    const PhysicsWorld& physics = w.System<PhysicsWorld>();
    const Collider& ca = *a.GetComponent<Collider>();
    const Collider& cb = *b.GetComponent<Collider>();
    // The gap along X is x - 1: 0.12 at 1.12f, 0.0005 at 1.0005f and -0.002 at 0.998f. The later
    // jump from 1.5f straight to 0.998f starts a contact without the near positions in between.
    for (float x : {1.5f, 1.12f, 1.05f, 1.03f, 1.0005f, 0.998f, 1.12f, 1.5f, 0.998f, 1.5f}) {
        b.transform.SetPosition(Vec3(x, 0, 0));
        StepOnce(w);
        EXPECT_EQ(physics.AreTouching(ca, cb), x < 1.0f) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactPhases,
    ::testing::Values(PairCase{"BoxBox", Shape::Box, Shape::Box, true, false},
                      PairCase{"BoxCapsule", Shape::Box, Shape::Capsule, false, true},
                      PairCase{"CapsuleBox", Shape::Capsule, Shape::Box, true, true},
                      PairCase{"CapsuleCapsule", Shape::Capsule, Shape::Capsule, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two long thin boxes turned 45 degrees, side by side: their bounding boxes
// overlap almost entirely, the boxes themselves only once they are moved
// close enough.
TEST(TriggerContact, RotatedBoxesTouchOnlyWhenTheShapesOverlap) {
    World w;
    ContactLog log;
    const Quat turn = EulerToQuat(Vec3(0, 45, 0));
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(0.0f));
    a.transform.SetRotation(turn);
    b.transform.SetRotation(turn);
    AddBox(a, Vec3(4, 1, 0.2f), true);
    AddBox(b, Vec3(4, 1, 0.2f), false);
    Record(a, log);
    // The world direction of the boxes' thin local Z axis. Moving B along it changes only the
    // distance between the broad faces, so the gap is the offset less the thickness: 0.5 - 0.2 =
    // 0.3, then 0.15 - 0.2 = -0.05.
    const Vec3 across = turn * Vec3(0, 0, 1);

    b.transform.SetPosition(across * 0.5f);  // 0.3 apart
    Steps(w, 3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(w.System<PhysicsWorld>().contactCount(), 0u);

    b.transform.SetPosition(across * 0.15f);  // 0.05 into each other
    StepOnce(w);
    EXPECT_EQ(CountOf(log, "enter", "A"), 1);
}

// The box and the capsule overlap by 0.7 along X, yet a pair without a trigger gets no calls. The
// character controller counts as a solid here too.
TEST(TriggerContact, SolidsNeverMakeContacts) {
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(0.3f, 0, 0));
    GameObject& c = Place(w, "C", Vec3(0, 0, 0.3f));
    AddBox(a, Vec3(1.0f), false);
    AddCapsule(b, 0.5f, 2.0f, false);
    c.AddComponent<CharacterController>();
    Record(a, log);
    Record(b, log);
    Record(c, log);
    Steps(w, 4);
    EXPECT_TRUE(log.empty());
}

// The three shapes share one centre and two are triggers, so only their common GameObject keeps
// the pairs from touching.
TEST(TriggerContact, CollidersOfOneObjectIgnoreEachOther) {
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    AddBox(a, Vec3(1.0f), true);
    AddCapsule(a, 0.5f, 2.0f, true);
    a.AddComponent<CharacterController>();
    Record(a, log);
    Steps(w, 3);
    EXPECT_TRUE(log.empty());
}

TEST(TriggerContact, TriggerTurnedSolidEndsAtTheNextStepAndBackAgain) {
    World w;
    ContactLog log;
    GameObject& computer = Place(w, "Computer", Vec3(0.0f));
    GameObject& desk = Place(w, "Desk", Vec3(0.5f, 0, 0));
    BoxCollider& box = AddBox(computer, Vec3(1.0f), true);
    AddBox(desk, Vec3(1.0f), false);
    Record(computer, log);

    StepOnce(w);
    box.SetTrigger(false);
    EXPECT_EQ(Of(log, "Computer").size(), 1u) << "no call before the next step";
    // Steps 1 to 3 run with two solids: the exit comes in step 1, and steps 2 and 3 stay silent.
    // The box is a trigger again for step 4, so a fresh enter is expected there, not a stay.
    Steps(w, 3);
    box.SetTrigger(true);
    StepOnce(w);
    const ContactLog expected = {{"enter", "Computer", "Desk", 0}, {"exit", "Computer", "Desk", 1},
                                 {"enter", "Computer", "Desk", 4}};
    EXPECT_EQ(Of(log, "Computer"), expected);
}

TEST(TriggerContact, IsTriggerFromTheSceneFileGoesThroughTheSetter) {
    World w;
    ContactLog log;
    GameObject& zone = Place(w, "Zone", Vec3(0.0f));
    GameObject& crate = Place(w, "Crate", Vec3(0.2f, 0, 0));
    BoxCollider& box = AddBox(zone, Vec3(1.0f), false);
    AddBox(crate, Vec3(1.0f), false);
    Record(zone, log);
    StepOnce(w);
    ASSERT_TRUE(log.empty());

    FieldReader reader;
    // The boxes already overlap as two solids, so an enter can come only if loading the field has
    // the effect of SetTrigger. Checking isTrigger() alone would not show that the change reached
    // the physics world.
    reader.Set(box, "isTrigger", true);
    EXPECT_TRUE(box.isTrigger());
    StepOnce(w);
    EXPECT_EQ(CountOf(log, "enter", "Zone"), 1);
    EXPECT_THROW(reader.Set(box, "isTrigger", "yes"), SceneError);
}

enum class Ending { DisableCollider, DeactivateObject, DeactivateParent };

struct EndCase {
    const char* name;
    Ending how;
    bool otherHearsIt;  // B's own components are still active afterwards
};

class ContactEnds : public ::testing::TestWithParam<EndCase> {};

// Makes a contact, switches B off in the given way and expects one exit at the next step, however
// many steps follow. Switching B back on must then give a new enter, so the ended contact may
// leave nothing behind that suppresses it.
TEST_P(ContactEnds, OneEndCallAtTheNextStep) {
    const EndCase& c = GetParam();
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& holder = Place(w, "Holder", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(0.5f, 0, 0), &holder);
    AddBox(a, Vec3(1.0f), true);
    BoxCollider& box = AddBox(b, Vec3(1.0f), false);
    Record(a, log);
    Record(b, log);
    StepOnce(w);
    ASSERT_EQ(CountOf(log, "enter", "A"), 1);

    switch (c.how) {
        case Ending::DisableCollider: box.SetEnabled(false); break;
        case Ending::DeactivateObject: b.SetActive(false); break;
        case Ending::DeactivateParent: holder.SetActive(false); break;
    }
    EXPECT_EQ(CountOf(log, "exit", "A"), 0);
    Steps(w, 3);
    EXPECT_EQ(Of(log, "A"), (ContactLog{{"enter", "A", "B", 0}, {"exit", "A", "B", 1}}));
    // With only the collider off, B's recorder is still active and hears the exit. On an inactive
    // object, or below an inactive parent, it hears nothing, while A gets its exit in all three
    // cases.
    EXPECT_EQ(CountOf(log, "exit", "B"), c.otherHearsIt ? 1 : 0);

    // Back on, still overlapping: a new contact.
    box.SetEnabled(true);
    // All the switches are turned on, whichever one the case turned off.
    b.SetActive(true);
    holder.SetActive(true);
    StepOnce(w);
    EXPECT_EQ(CountOf(log, "enter", "A"), 2);
}

INSTANTIATE_TEST_SUITE_P(Endings, ContactEnds,
                         ::testing::Values(EndCase{"DisableCollider", Ending::DisableCollider, true},
                                           EndCase{"DeactivateObject", Ending::DeactivateObject, false},
                                           EndCase{"DeactivateParent", Ending::DeactivateParent, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The end call of a destroyed collider's partner comes in the removal at the
// end of the frame (afterwards there is no collider left to hand over).
TEST(TriggerContact, DestroyedObjectEndsItsContactsOnceAtRemoval) {
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(0.5f, 0, 0));
    AddBox(a, Vec3(1.0f), true);
    AddBox(b, Vec3(1.0f), false);
    Record(a, log);
    Record(b, log);
    StepOnce(w);
    w.scene().Destroy(b);
    StepOnce(w);  // B still exists in this frame's step
    EXPECT_EQ(CountOf(log, "stay", "A"), 1);
    EXPECT_EQ(CountOf(log, "exit", "A"), 1);
    Steps(w, 3);
    EXPECT_EQ(CountOf(log, "exit", "A"), 1);
    // The exit is logged during the second StepOnce, after that step's stay, but carries 2: by the
    // time of the removal the step number has already moved on from 1.
    EXPECT_EQ(Of(log, "A").back(), (ContactEntry{"exit", "A", "B", 2}));
    EXPECT_EQ(w.System<PhysicsWorld>().contactCount(), 0u);
    EXPECT_EQ(Of(log, "B").size(), 1u) << "a doomed object's own components hear nothing more";
}

TEST(TriggerContact, ChildCollidersCallTheirOwnObject) {
    World w;
    ContactLog log;
    GameObject& player = Place(w, "Player", Vec3(0.0f));
    GameObject& feet = Place(w, "Feet", Vec3(0.0f), &player);
    GameObject& pad = Place(w, "Pad", Vec3(5, 0, 0));
    AddBox(feet, Vec3(1.0f), true);
    AddBox(pad, Vec3(1.0f), true);
    Record(player, log);
    Record(feet, log);
    Record(pad, log);

    // The feet now reach from 4.0 to 5.0, past the pad's near side at 4.5. The calls go to the
    // object that owns the collider, so the player's own recorder stays empty.
    player.transform.SetPosition(Vec3(4.5f, 0, 0));  // the child follows its parent
    StepOnce(w);
    EXPECT_EQ(Of(log, "Feet"), (ContactLog{{"enter", "Feet", "Pad", 0}}));
    EXPECT_EQ(Of(log, "Pad"), (ContactLog{{"enter", "Pad", "Feet", 0}}));
    EXPECT_TRUE(Of(log, "Player").empty());
}

TEST(TriggerContact, SizeGrowsWithTheObjectsScale) {
    World w;
    ContactLog log;
    GameObject& zone = Place(w, "Zone", Vec3(0.0f));
    // The coin spans 1.3 to 1.5 in x, while the unscaled zone ends at 0.5.
    GameObject& coin = Place(w, "Coin", Vec3(1.4f, 0, 0));
    AddBox(zone, Vec3(1.0f), true);
    BoxCollider& coinBox = AddBox(coin, Vec3(0.2f), false);
    Record(zone, log);
    StepOnce(w);
    ASSERT_TRUE(log.empty());

    zone.transform.SetLocalScale(Vec3(3, 1, 1));  // reaches x = 1.5
    StepOnce(w);
    EXPECT_EQ(CountOf(log, "enter", "Zone"), 1);

    // The coin's box now lies around 1.4 - 1.0 = 0.4, from 0.3 to 0.5, so it overlaps the zone
    // even at its old size. Both edits come before one step, which sees only the final state, and
    // the contact goes on.
    coinBox.center = Vec3(-1.0f, 0, 0);  // the shape moves off its object; the box still overlaps
    zone.transform.SetLocalScale(Vec3(1.0f));
    StepOnce(w);
    EXPECT_EQ(CountOf(log, "exit", "Zone"), 0);
    coin.transform.SetLocalScale(Vec3(0.0f));  // a shape scaled away touches nothing beside it
    coinBox.center = Vec3(0.0f);
    StepOnce(w);
    EXPECT_EQ(CountOf(log, "exit", "Zone"), 1);
}

// ---- edits from inside a contact call -------------------------------------

class OnEnterDo : public Component {
public:
    // Stays empty until a test assigns it, hence the check before the call.
    std::function<void(Collider&)> action;
    void OnTriggerEnter(Collider& other) override {
        if (action) action(other);
    }
};

TEST(TriggerContactEdits, DestroyingTheOtherObjects) {
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    AddBox(a, Vec3(1.0f), true);
    Record(a, log);
    // Added after A's recorder, so each enter is logged before the other object is destroyed.
    // Destroy does not take the object out at once: C's enter still arrives in step 0, and both
    // exits follow at the end of that frame, numbered 1.
    a.AddComponent<OnEnterDo>().action = [&](Collider& other) { w.scene().Destroy(other.gameObject()); };
    // Two visitors touch at once; A's first call removes each of them.
    for (const char* name : {"B", "C"}) {
        GameObject& o = Place(w, name, Vec3(0.3f, 0, 0));
        AddBox(o, Vec3(1.0f), false);
        Record(o, log);
    }
    Steps(w, 4);
    const ContactLog expected = {
        {"enter", "A", "B", 0}, {"enter", "A", "C", 0}, {"exit", "A", "B", 1}, {"exit", "A", "C", 1}};
    EXPECT_EQ(Of(log, "A"), expected);
    EXPECT_TRUE(Of(log, "B").empty());
    EXPECT_TRUE(Of(log, "C").empty());
    EXPECT_EQ(w.System<PhysicsWorld>().contactCount(), 0u);
    EXPECT_EQ(w.scene().objectCount(), 1u);
}

TEST(TriggerContactEdits, DestroyingItsOwnObject) {
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(0.3f, 0, 0));
    AddBox(a, Vec3(1.0f), true);
    AddBox(b, Vec3(1.0f), false);
    Record(a, log);
    // Must be added before B's recorder, because the handlers run in the order they were added and
    // the recorder is the one to be skipped. A still hears the enter, and the exit at the removal.
    b.AddComponent<OnEnterDo>().action = [&](Collider&) { w.scene().Destroy(b); };
    Record(b, log);
    Steps(w, 4);
    EXPECT_EQ(Of(log, "A"), (ContactLog{{"enter", "A", "B", 0}, {"exit", "A", "B", 1}}));
    EXPECT_TRUE(Of(log, "B").empty()) << "the recorder after the destroying handler is skipped";
}

TEST(TriggerContactEdits, CreatingAnObjectThatTouchesAtTheNextStep) {
    World w;
    ContactLog log;
    GameObject& a = Place(w, "A", Vec3(0.0f));
    GameObject& b = Place(w, "B", Vec3(0.3f, 0, 0));
    AddBox(a, Vec3(1.0f), true);
    AddBox(b, Vec3(1.0f), false);
    Record(a, log);
    a.AddComponent<OnEnterDo>().action = [&](Collider& other) {
        // Without this check the enter for the spawned object in step 1 would place yet another
        // one.
        if (other.gameObject().name != "B") return;
        GameObject& spawned = Place(w, "Spawned", Vec3(-0.3f, 0, 0));
        AddBox(spawned, Vec3(1.0f), false);
        Record(spawned, log);
    };
    // Step 0 reports B and spawns; step 1 continues B and adds the new object, which overlaps A by
    // 0.7. It overlaps B too, but both are solid, so only A appears in its log.
    Steps(w, 2);
    EXPECT_EQ(Of(log, "A"), (ContactLog{{"enter", "A", "B", 0}, {"stay", "A", "B", 1},
                                        {"enter", "A", "Spawned", 1}}));
    EXPECT_EQ(Of(log, "Spawned"), (ContactLog{{"enter", "Spawned", "A", 1}}));
}

TEST(TriggerContactEdits, DisablingCollidersDuringTheCalls) {
    World w;
    ContactLog log;
    GameObject& player = Place(w, "Player", Vec3(0.0f));
    AddBox(player, Vec3(1.0f), true);
    Record(player, log);
    // The player takes each piece once: its collider goes off at the first touch.
    player.AddComponent<OnEnterDo>().action = [](Collider& other) { other.SetEnabled(false); };
    for (const char* name : {"Piece1", "Piece2"}) {
        GameObject& piece = Place(w, name, Vec3(0.3f, 0, 0));
        AddBox(piece, Vec3(0.5f), false);
        Record(piece, log);
    }
    // Each piece is switched off during its enter in step 0, so step 1 sends the exit and no stay
    // occurs. Disabling the first piece must not lose the enter of the second.
    Steps(w, 3);
    EXPECT_EQ(CountOf(log, "enter", "Player"), 2);
    EXPECT_EQ(CountOf(log, "exit", "Player"), 2);
    EXPECT_EQ(CountOf(log, "stay", "Player"), 0);
    // Unlike a destroyed object, a piece whose collider was just disabled still gets its own enter
    // for that step, and one exit after it.
    EXPECT_EQ(Of(log, "Piece1"), (ContactLog{{"enter", "Piece1", "Player", 0}, {"exit", "Piece1", "Player", 1}}));
}

TEST(TriggerContactFields, SceneFieldsOfTheColliders) {
    World w;
    GameObject& o = Place(w, "O", Vec3(0.0f));
    auto& box = o.AddComponent<BoxCollider>();
    auto& capsule = o.AddComponent<CapsuleCollider>();
    FieldReader reader;
    reader.Set(box, "size", {2, 3, 4});
    reader.Set(box, "center", {0, 1, 0});
    reader.Set(capsule, "radius", 0.25);
    reader.Set(capsule, "height", 3);
    reader.Set(capsule, "direction", 2);
    reader.Set(capsule, "isTrigger", true);
    EXPECT_EQ(box.size, Vec3(2, 3, 4));
    EXPECT_EQ(box.center, Vec3(0, 1, 0));
    EXPECT_EQ(capsule.direction, CapsuleCollider::Direction::Z);
    EXPECT_TRUE(capsule.isTrigger());
    // The capsule lies along Z, so the scales X = 2 and Y = 1 act on the radius and the larger
    // wins: 0.25 * 2 = 0.5. The length takes the Z scale of 1, giving 3 / 2 - 0.5 = 1.0.
    const ColliderShape s = capsule.ShapeFor(Vec3(2, 1, 1));
    EXPECT_FLOAT_EQ(s.radius, 0.5f);      // grows with the larger cross axis, X
    EXPECT_FLOAT_EQ(s.halfHeight, 1.0f);  // 3 tip to tip along Z, less the caps

    try {
        reader.Set(capsule, "direction", 3);
        FAIL() << "an axis out of range loads";
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "test.json: /direction: expected an axis 0, 1 or 2 (X, Y or Z), got 3");
    }
    for (const char* type : {"BoxCollider", "CapsuleCollider", "CharacterController", "Rigidbody"})
        EXPECT_NE(Registry::Global().Find(type), nullptr) << type;
}

}  // namespace

// A collider is rebuilt only when its transform chain or its own fields
// changed; every such change must still reach the next step's contacts.
TEST(TriggerContactChanges, EveryChangeOfTheChainOrTheFieldsReachesTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& holder, GameObject& pad)> change;
    };
    // The player ends at x = 0.5 and the pad starts at 2.5. Each change closes that gap alone: for
    // example, a holder scale of 0.1 brings the pad to 3 * 0.1 = 0.3, and a width of 6.5 reaches 3
    // - 3.25 = -0.25.
    const Case cases[] = {
        {"the pad's own position, one axis", [](GameObject&, GameObject& pad) { SetLocalX(pad.transform, 0); }},
        {"the holder's position", [](GameObject& holder, GameObject&) { SetLocalX(holder.transform, -3); }},
        {"the holder's scale", [](GameObject& holder, GameObject&) { holder.transform.SetLocalScale(Vec3(0.1f)); }},
        {"the pad's size", [](GameObject&, GameObject& pad) { pad.GetComponent<BoxCollider>()->size.x = 6.5f; }},
        {"the pad's centre", [](GameObject&, GameObject& pad) { pad.GetComponent<BoxCollider>()->center.x = -3; }},
        {"a new parent", [](GameObject&, GameObject& pad) {
             pad.SetParent(&Place(pad.world(), "Other", Vec3(-3, 0, 0)), false);
         }},
    };
    for (const Case& c : cases) {
        World w;
        ContactLog log;
        GameObject& player = Place(w, "Player", Vec3(0.0f));
        AddBox(player, Vec3(1.0f), false);
        GameObject& holder = Place(w, "Holder", Vec3(0.0f));
        GameObject& pad = Place(w, "Pad", Vec3(3, 0, 0), &holder);
        AddBox(pad, Vec3(1.0f), true);
        Record(player, log);
        // Three unchanged steps come first, so the enter after the change cannot be owed to the
        // colliders being built for the first time.
        Steps(w, 3);
        ASSERT_EQ(CountOf(log, "enter", "Player"), 0) << c.name;
        c.change(holder, pad);
        StepOnce(w);
        EXPECT_EQ(CountOf(log, "enter", "Player"), 1) << c.name;
    }
}

// The same for the fields of the round shapes, each read from its own class:
// a capsule's radius, height and axis, and a character's size.
TEST(TriggerContactChanges, EveryFieldOfTheRoundShapesReachesTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(CapsuleCollider&)> setup;
        std::function<void(CapsuleCollider&)> change;
    };
    const auto alongX = [](CapsuleCollider& c) { c.direction = CapsuleCollider::Direction::X; };
    // From x = 3 the capsule must reach more than 2.5 to touch the player's side at 0.5. A radius
    // of 2.6 does, and so does half of a height of 6.5, which is 3.25, but only along X. The axis
    // case therefore sets the height first and turns the capsule as its change.
    const Case cases[] = {
        {"the capsule's radius", alongX, [](CapsuleCollider& c) { c.radius = 2.6f; }},
        {"the capsule's height", alongX, [](CapsuleCollider& c) { c.height = 6.5f; }},
        {"the capsule's axis", [](CapsuleCollider& c) { c.height = 6.5f; },
         [](CapsuleCollider& c) { c.direction = CapsuleCollider::Direction::X; }},
    };
    for (const Case& c : cases) {
        World w;
        ContactLog log;
        GameObject& player = Place(w, "Player", Vec3(0.0f));
        AddBox(player, Vec3(1.0f), false);
        GameObject& pad = Place(w, "Pad", Vec3(3, 0, 0));
        CapsuleCollider& capsule = AddCapsule(pad, 0.5f, 1.0f, true);
        c.setup(capsule);
        Record(player, log);
        Steps(w, 3);
        ASSERT_EQ(CountOf(log, "enter", "Player"), 0) << c.name;
        c.change(capsule);
        StepOnce(w);
        EXPECT_EQ(CountOf(log, "enter", "Player"), 1) << c.name;
    }

    // The run without growth is the control: it shows that the enter comes from the radius and not
    // from the extra step. Grown to 2.6, the character passes the pad's near side at 2.5.
    for (const bool grow : {false, true}) {
        World w;
        ContactLog log;
        GameObject& player = Place(w, "Player", Vec3(0.0f));
        auto& character = player.AddComponent<CharacterController>();
        character.radius = 0.5f;
        character.height = 2.0f;
        GameObject& pad = Place(w, "Pad", Vec3(3, 0, 0));
        AddBox(pad, Vec3(1.0f), true);
        Record(player, log);
        Steps(w, 3);
        ASSERT_EQ(CountOf(log, "enter", "Player"), 0);
        if (grow) character.radius = 2.6f;
        StepOnce(w);
        EXPECT_EQ(CountOf(log, "enter", "Player"), grow ? 1 : 0) << "the character's radius";
    }
}
