#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "support/TransformEdits.h"

using namespace lc;
using namespace lc::test;

namespace {

constexpr float kRadius = 0.5f;
constexpr float kSkin = 0.08f;

// Moves its character every physics step, as the player's controller does,
// and remembers how far along +x and +z it ever got.
class Walker : public Component {
public:
    Vec3 velocity{0.0f};
    float maxX = -1e9f, maxZ = -1e9f;
    void FixedUpdate() override {
        auto* cc = gameObject().GetComponent<CharacterController>();
        cc->Move(velocity * world().clock().fixedDeltaTime);
        const Vec3 p = transform().position();
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
};

struct Cafe {
    World w;
    ContactLog log;
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    Walker* walker = nullptr;

    // A 30 x 30 floor whose top is y = 0, and the player standing on it.
    explicit Cafe(const Vec3& start = Vec3(0.0f)) {
        Solid("Floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30));
        player = &Place(w, "Player", start);
        cc = &player->AddComponent<CharacterController>();
        cc->center = Vec3(0, 1, 0);
        cc->radius = kRadius;
        cc->height = 2;
        cc->skinWidth = kSkin;
        walker = &player->AddComponent<Walker>();
        Record(*player, log);
    }
    GameObject& Solid(const std::string& name, const Vec3& centre, const Vec3& size) {
        GameObject& o = Place(w, name, centre);
        AddBox(o, size, false);
        return o;
    }
    Vec3 at() const { return player->transform.position(); }
};

struct WallCase {
    const char* name;
    float thickness;
    bool oneHugeMove;
};

class StopsAtWall : public ::testing::TestWithParam<WallCase> {};

// A wall whose near face is at x = 5: the capsule's side stops short of it
// by no more than the skin, and never gets past it.
TEST_P(StopsAtWall, NeverPassesThrough) {
    const WallCase& c = GetParam();
    Cafe cafe;
    cafe.Solid("Wall", Vec3(5 + c.thickness / 2, 1.5f, 0), Vec3(c.thickness, 3, 10));
    if (c.oneHugeMove) {
        const CollisionFlags flags = cafe.cc->Move(Vec3(1000, 0, 0));
        EXPECT_TRUE(flags.sides);
        cafe.walker->maxX = cafe.at().x;
    } else {
        cafe.walker->velocity = Vec3(20, 0, 0);
        cafe.w.RunFor(2.0);
        EXPECT_TRUE(cafe.cc->collisionFlags().sides);
    }
    const float face = 5 - kRadius;
    EXPECT_LE(cafe.walker->maxX, face);
    EXPECT_GE(cafe.at().x, face - kSkin - 0.01f);
    EXPECT_EQ(cafe.at().y, 0.0f);
    EXPECT_NEAR(cafe.at().z, 0.0f, 0.01f) << "no drift along the wall after a head-on hit";
}

INSTANTIATE_TEST_SUITE_P(Walls, StopsAtWall,
                         ::testing::Values(WallCase{"At20PerSecond", 0.2f, false},
                                           WallCase{"ThinAt20PerSecond", 0.02f, false},
                                           WallCase{"OneHugeMove", 0.2f, true},
                                           WallCase{"ThinOneHugeMove", 0.02f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One huge move in each of eight headings, at a standing character 5 m
// ahead with another 3 m behind it: the mover stops at the near one, capsule
// to capsule, whichever way it goes (the sweep's search box spans the move
// from its lowest to its highest corner, on both sides of the start).
class StopsAtCharacterAhead : public ::testing::TestWithParam<int> {};

TEST_P(StopsAtCharacterAhead, WhicheverWayItGoes) {
    const float angle = glm::radians(45.0f * static_cast<float>(GetParam()));
    const Vec3 heading(std::cos(angle), 0, std::sin(angle));
    Cafe cafe;
    for (const float distance : {5.0f, 8.0f}) {
        GameObject& other = Place(cafe.w, "Standing", heading * distance);
        auto& cc = other.AddComponent<CharacterController>();
        cc.center = Vec3(0, 1, 0);
        cc.radius = kRadius;
        cc.height = 2;
    }
    const CollisionFlags flags = cafe.cc->Move(heading * 1000.0f);
    EXPECT_TRUE(flags.sides);
    const float along = glm::dot(cafe.at(), heading);
    const float touching = 5 - 2 * kRadius;
    EXPECT_LE(along, touching);
    EXPECT_GE(along, touching - kSkin - 0.01f);
    EXPECT_NEAR(glm::length(cafe.at() - heading * along), 0.0f, 0.01f) << "head-on: no slide to either side";
}

INSTANTIATE_TEST_SUITE_P(EightHeadings, StopsAtCharacterAhead, ::testing::Range(0, 8));

TEST(CharacterController, SlidesAlongAWall) {
    Cafe cafe;
    cafe.Solid("Wall", Vec3(0, 1.5f, 2.1f), Vec3(40, 3, 0.2f));  // near face z = 2
    cafe.walker->velocity = glm::normalize(Vec3(1, 0, 1)) * 10.0f;
    cafe.w.RunFor(1.0);
    // All of the x part of the walk, none of the z part past the wall.
    EXPECT_NEAR(cafe.at().x, 10.0f * 0.7071f, 0.2f);
    EXPECT_LE(cafe.walker->maxZ, 2 - kRadius);
    EXPECT_GE(cafe.at().z, 2 - kRadius - kSkin - 0.01f);
}

TEST(CharacterController, StopsInACornerAndWalksOutOfIt) {
    Cafe cafe;
    cafe.Solid("WallX", Vec3(3.1f, 1.5f, 0), Vec3(0.2f, 3, 10));  // face x = 3
    cafe.Solid("WallZ", Vec3(0, 1.5f, 3.1f), Vec3(10, 3, 0.2f));  // face z = 3
    cafe.walker->velocity = Vec3(10, 0, 7);
    cafe.w.RunFor(1.5);
    const float face = 3 - kRadius;
    EXPECT_LE(cafe.walker->maxX, face);
    EXPECT_LE(cafe.walker->maxZ, face);
    EXPECT_GE(cafe.at().x, face - kSkin - 0.01f);
    EXPECT_GE(cafe.at().z, face - kSkin - 0.01f);

    // Along one wall and straight away from the other: nothing holds it back.
    const Vec3 corner = cafe.at();
    cafe.walker->velocity = Vec3(0, 0, -5);
    cafe.w.RunFor(1.0);
    EXPECT_NEAR(cafe.at().z, corner.z - 5, 0.01f);
    EXPECT_NEAR(cafe.at().x, corner.x, 1e-4f);
    cafe.walker->velocity = Vec3(-5, 0, 5);
    cafe.w.RunFor(0.4);
    EXPECT_NEAR(cafe.at().x, corner.x - 2, 0.01f);
}

TEST(CharacterController, TriggersNeitherBlockNorPushIt) {
    Cafe cafe;
    GameObject& zone = Place(cafe.w, "Zone", Vec3(3, 1, 0));
    AddBox(zone, Vec3(2, 2, 2), true);
    cafe.walker->velocity = Vec3(5, 0, 0);
    cafe.w.RunFor(1.0);
    EXPECT_NEAR(cafe.at().x, 5.0f, 1e-3f);

    // A volume moved onto the standing character leaves it where it is.
    cafe.walker->velocity = Vec3(0.0f);
    const Vec3 standing = cafe.at();
    for (float x : {6.0f, 5.5f, 5.0f, 4.5f}) {
        zone.transform.SetPosition(Vec3(x, 1, 0));
        cafe.w.RunFrames(2);
    }
    EXPECT_EQ(cafe.at(), standing);
}

TEST(CharacterController, MakesContactsWithTriggerVolumes) {
    Cafe cafe;
    GameObject& pad = Place(cafe.w, "Pad", Vec3(2, 0.05f, 0));
    AddBox(pad, Vec3(1, 0.1f, 1), true);
    Record(pad, cafe.log);
    cafe.walker->velocity = Vec3(5, 0, 0);
    cafe.w.RunFor(1.0);  // from x = 0 over the pad to x = 5, 0.1 a step
    EXPECT_EQ(CountOf(cafe.log, "enter", "Player"), 1);
    EXPECT_EQ(CountOf(cafe.log, "exit", "Player"), 1);
    // The round bottom reaches the pad's edge (x 1.5, top 0.1) once the
    // character is past x = 1.2: at the step that takes it to 1.3.
    EXPECT_EQ(Of(cafe.log, "Pad").front(), (ContactEntry{"enter", "Pad", "Player", 12}));
    EXPECT_GE(CountOf(cafe.log, "stay", "Pad"), 8);  // 2 units at 5 per second, 50 steps a second
    EXPECT_EQ(CountOf(cafe.log, "exit", "Pad"), 1);
    // Set exactly on the floor, the pad only touches it: no contact with it.
    EXPECT_EQ(CountOf(cafe.log, "enter", "Pad"), 1);
}

TEST(CharacterController, WithItsOwnTriggerVolumeAZoneSeesTheCharacterOnce) {
    Cafe cafe;
    cafe.cc->triggerContacts = false;
    // The player's own trigger volume, as the cafe gives it.
    CapsuleCollider& volume = AddCapsule(*cafe.player, 0.6f, 2.0f, true);
    volume.center = Vec3(0, 1, 0);
    // Re-join the physics world so the flag is read.
    cafe.cc->SetEnabled(false);
    cafe.cc->SetEnabled(true);
    GameObject& pad = Place(cafe.w, "Pad", Vec3(2, 0.05f, 0));
    AddBox(pad, Vec3(1, 0.1f, 1), true);
    Record(pad, cafe.log);
    cafe.walker->velocity = Vec3(5, 0, 0);
    cafe.w.RunFor(1.0);
    EXPECT_EQ(CountOf(cafe.log, "enter", "Player"), 1);
    EXPECT_EQ(CountOf(cafe.log, "exit", "Player"), 1);
    EXPECT_EQ(CountOf(cafe.log, "enter", "Pad"), 1);
    // And the capsule still slides and stops as before: it walked the floor to x = 5.
    EXPECT_NEAR(cafe.at().x, 5.0f, 1e-3f);
}

TEST(CharacterController, KeepsItsHeightOverFloorSeamsAndLowBumps) {
    Cafe cafe(Vec3(-4, 0, 0.3f));
    // More floor tiles on the big one, edges flush with its top, and a cable
    // lower than the skin.
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) cafe.Solid("Tile", Vec3(x, -0.25f, 0), Vec3(2, 0.5f, 2));
    cafe.Solid("Cable", Vec3(0.5f, 0.02f, 0), Vec3(0.1f, 0.04f, 4));
    cafe.walker->velocity = Vec3(5, 0, 0);
    cafe.w.RunFor(1.6);
    EXPECT_NEAR(cafe.at().x, 4.0f, 1e-3f);
    EXPECT_EQ(cafe.at().y, 0.0f);
    EXPECT_NEAR(cafe.at().z, 0.3f, 1e-5f);
}

TEST(CharacterController, PlacedInsideAWallItIsPushedOut) {
    Cafe cafe(Vec3(4.7f, 0, 0));  // 0.2 into the wall
    cafe.Solid("Wall", Vec3(5.1f, 1.5f, 0), Vec3(0.2f, 3, 10));
    cafe.cc->Move(Vec3(0.0f));
    EXPECT_LE(cafe.at().x, 4.5f + 0.002f);
    EXPECT_GE(cafe.at().x, 4.4f);
    // and from there it cannot walk back in
    cafe.cc->Move(Vec3(1, 0, 0));
    EXPECT_LE(cafe.at().x, 4.5f + 0.002f);
}

// Pushed out of one wall towards another in the same move: the slide starts
// from where the push left it, 0.4 m nearer the second wall than it stood,
// and still stops there.
TEST(CharacterController, PushedOutOfAWallItStopsAtTheNextInTheSameMove) {
    Cafe cafe(Vec3(4.9f, 0, 0));  // 0.4 into the first wall
    cafe.Solid("Wall", Vec3(5.1f, 1.5f, 0), Vec3(0.2f, 3, 10));
    cafe.Solid("Back", Vec3(3.1f, 1.5f, 0), Vec3(0.2f, 3, 10));  // face x = 3.2
    const CollisionFlags flags = cafe.cc->Move(Vec3(-1, 0, 0));
    EXPECT_TRUE(flags.sides);
    EXPECT_GE(cafe.at().x, 3.2f + kRadius - 0.002f);
    EXPECT_LE(cafe.at().x, 3.2f + kRadius + kSkin + 0.01f);
}

TEST(CharacterController, VerticalMovesStopAtSolids) {
    Cafe cafe(Vec3(0, 1, 0));
    cafe.Solid("Shelf", Vec3(0, 4.5f, 0), Vec3(2, 1, 2));  // underside y = 4
    CollisionFlags flags = cafe.cc->Move(Vec3(0, -5, 0));
    EXPECT_TRUE(flags.below);
    EXPECT_NEAR(cafe.at().y, 0.0f, 0.01f);
    flags = cafe.cc->Move(Vec3(0, 5, 0));
    EXPECT_TRUE(flags.above);
    EXPECT_NEAR(cafe.at().y, 2.0f, 0.01f);  // its top (2 above its feet) at the shelf
    flags = cafe.cc->Move(Vec3(0, -1, 0));
    EXPECT_FALSE(flags.any());
    EXPECT_NEAR(cafe.at().y, 1.0f, 0.01f);
}

TEST(CharacterController, DisabledItDoesNotMove) {
    Cafe cafe;
    cafe.cc->SetEnabled(false);
    cafe.cc->Move(Vec3(3, 0, 0));
    EXPECT_EQ(cafe.at(), Vec3(0.0f));
    cafe.cc->SetEnabled(true);
    cafe.cc->Move(Vec3(3, 0, 0));
    EXPECT_NEAR(cafe.at().x, 3.0f, 1e-5f);
}

TEST(CharacterController, AComputerTurnedSolidBlocksItFromThenOn) {
    Cafe cafe;
    GameObject& computer = Place(cafe.w, "Computer", Vec3(2, 0.5f, 0));  // x from 1.5 to 2.5
    BoxCollider& box = AddBox(computer, Vec3(1, 1, 1), true);
    cafe.walker->velocity = Vec3(5, 0, 0);
    cafe.w.RunFor(0.4);
    EXPECT_NEAR(cafe.at().x, 2.0f, 1e-3f) << "a trigger is walked into";
    cafe.walker->velocity = Vec3(-5, 0, 0);
    cafe.w.RunFor(0.6);
    box.SetTrigger(false);
    cafe.walker->velocity = Vec3(5, 0, 0);
    cafe.w.RunFor(1.0);
    EXPECT_LE(cafe.at().x, 1.5f - kRadius);
    EXPECT_GE(cafe.at().x, 1.5f - kRadius - kSkin - 0.01f);
}

}  // namespace

// Moves its object a centimetre along +z every physics step: a corner of
// the cafe that is never still.
class Drifter : public Component {
public:
    void FixedUpdate() override { transform().Translate(Vec3(0, 0, 0.01f)); }
};

// A character that stands still skips the work of its move while nothing
// around it changes, or only things far from it do; whatever changes near it
// must still reach it at once.
TEST(CharacterControllerStandingStill, AnythingThatChangesAroundItStillPushesItOut) {
    struct Case {
        const char* name;
        // Returns what the character must end up pushed out of, on its +x side.
        std::function<GameObject&(Cafe&, GameObject& wall)> change;
    };
    const Case cases[] = {
        {"the wall is moved into it by one field",
         [](Cafe&, GameObject& wall) -> GameObject& {
             SetLocalX(wall.transform, 0.4f);
             return wall;
         }},
        {"the wall's parent moves",
         [](Cafe& c, GameObject& wall) -> GameObject& {
             GameObject& holder = Place(c.w, "Holder", Vec3(0.0f));
             wall.SetParent(&holder, true);
             SetLocalX(holder.transform, -5.2f);  // the wall from x 5.6 to 0.4
             return wall;
         }},
        {"the wall grows",
         [](Cafe&, GameObject& wall) -> GameObject& {
             wall.GetComponent<BoxCollider>()->size.x = 10.8f;
             return wall;
         }},
        {"the character is put inside the wall",
         [](Cafe& c, GameObject& wall) -> GameObject& {
             SetLocalX(c.player->transform, 5.2f);
             return wall;
         }},
        {"a crate appears inside it",
         [](Cafe& c, GameObject&) -> GameObject& { return c.Solid("Crate", Vec3(0.4f, 1, 0), Vec3(1.0f)); }},
        {"a pad around it turns solid",
         [](Cafe& c, GameObject&) -> GameObject& {
             GameObject* pad = c.w.scene().Find("Pad");
             pad->GetComponent<BoxCollider>()->SetTrigger(false);
             return *pad;
         }},
    };
    for (const bool busyCorner : {false, true})
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (busyCorner ? ", a far corner busy" : "");
            Cafe cafe;
            GameObject& wall = cafe.Solid("Wall", Vec3(5.6f, 1.5f, 0), Vec3(0.2f, 3, 10));
            AddBox(Place(cafe.w, "Pad", Vec3(0.4f, 1, 0)), Vec3(1.0f), true);
            if (busyCorner) cafe.Solid("Corner", Vec3(-12, 0.5f, -12), Vec3(1.0f)).AddComponent<Drifter>();
            Steps(cafe.w, 5);  // standing still, the moves without motion are skipped by now
            const Vec3 before = cafe.at();
            EXPECT_EQ(before, Vec3(0.0f)) << name;
            GameObject& blocker = c.change(cafe, wall);
            StepOnce(cafe.w);
            const Vec3 after = cafe.at();
            // Out of the blocker's side nearer the character, wherever that is now.
            const float near = blocker.transform.position().x - blocker.GetComponent<BoxCollider>()->size.x / 2;
            EXPECT_LE(after.x, near - kRadius + 0.002f) << name;
            EXPECT_NE(after, before) << name << ": it was not pushed";
            Steps(cafe.w, 3);
            EXPECT_EQ(cafe.at(), after) << name << ": once out it stands still again";
        }
}

// A character standing still in a pad, its moves without motion skipped,
// keeps the contact step after step with nothing changed around it; the pad
// shrunk away from it by a field alone ends it, grown back it begins again.
TEST(CharacterControllerStandingStill, StaysInContactUntilThePadChanges) {
    Cafe cafe;
    GameObject& pad = Place(cafe.w, "Pad", Vec3(0, 0.05f, 0));
    auto& box = AddBox(pad, Vec3(2, 0.1f, 2), true);
    Record(pad, cafe.log);
    Steps(cafe.w, 20);
    EXPECT_EQ(CountOf(cafe.log, "enter", "Pad"), 1);
    EXPECT_EQ(CountOf(cafe.log, "stay", "Pad"), 19) << "a stay every step after the first";
    EXPECT_EQ(CountOf(cafe.log, "exit", "Pad"), 0);

    box.size = Vec3(0.2f, 0.1f, 0.2f);
    box.center = Vec3(3, 0, 0);
    StepOnce(cafe.w);
    EXPECT_EQ(cafe.log.back(), (ContactEntry{"exit", "Pad", "Player", 20}));
    Steps(cafe.w, 5);
    EXPECT_EQ(CountOf(cafe.log, "exit", "Pad"), 1);
    box.center = Vec3(0.0f);
    StepOnce(cafe.w);
    EXPECT_EQ(CountOf(cafe.log, "enter", "Pad"), 2);
    EXPECT_EQ(cafe.at(), Vec3(0.0f)) << "a trigger never moves it";
}
