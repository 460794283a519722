/*
 * Drives the player controller through whole frames of a small world built from JSON text and
 * checks where the character ends up, which way it faces and what it hands to the animator. Each
 * test builds a `Player`, feeds pointer or key events to the input service, advances with `Steps`,
 * and compares the result with multiples of `kStride` and `kTurnPerStep`. Time is counted in
 * physics steps, not frames, because walking and turning go by the step. Pointer tests must allow
 * for the step that sees a touch-down, which records the anchor and does not walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "customers/CustomerManager.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/tween/TweenSystem.h"
#include "player/Controller_Player.h"

using namespace lc;

namespace {

constexpr float kSpeed = 5.0f;      // world units per second
constexpr float kTurnSpeed = 360.0f;  // degrees per second
constexpr float kStep = 0.02f;      // the physics step
// 0.1 units. Expected positions are multiples of this, so `kSpeed` and `kTurnSpeed` must agree
// with `movementSpeed` and `rotationSpeed` in the scene text below.
constexpr float kStride = kSpeed * kStep;
constexpr float kTurnPerStep = kTurnSpeed * kStep;  // 7.2 degrees

// The player standing at the origin, facing +z, with its mover, animation
// controller and the customer manager it reads at start-up, after its first
// frame (which runs no physics step); `extra` adds objects to the scene and
// `fields` more fields of the player's controller.
struct Player {
    World world;
    GameObject* object = nullptr;
    Controller_Player* ctl = nullptr;
    Animator* animator = nullptr;
    InputService* input = nullptr;

    // `extra` is pasted in front of the first object, so it has to end with a comma. `fields`
    // follows the threshold value, so it has to begin with one.
    explicit Player(float threshold = 10.0f, const std::string& extra = "", const std::string& fields = "") {
        LoadSceneText(world, R"({"objects": [)" + extra + R"(
            {"name": "Exit"},
            {"name": "Customers", "components": [{"type": "CustomerManager", "endCustomerPos": "Exit"}]},
            {"name": "Player", "tag": "Player", "components": [
              {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.5, "height": 2},
              {"type": "Animator"},
              {"type": "Controller_Player", "movementSpeed": 5, "rotationSpeed": 360,
               "TouchMovementThreshold": )" + std::to_string(threshold) + fields + R"(}]}]})",
                      "player.json");
        object = world.scene().Find("Player");
        ctl = object->GetComponent<Controller_Player>();
        animator = object->GetComponent<Animator>();
        input = &world.services().Get<InputService>();
        world.RunFrames(1);
    }

    // Runs whole frames until exactly `n` more physics steps have run.
    void Steps(int n) {
        // The target is relative to the steps already run. A frame is shorter than a step, so it
        // runs one step or none, and the loop cannot overshoot; longer frames would break the
        // exact count.
        const auto target = world.clock().fixedStepCount + n;
        while (world.clock().fixedStepCount < target) world.RunFrames(1);
    }
    Vec3 at() const { return object->transform.position(); }
    float blend() const { return animator->GetFloat("Blend"); }
    // Degrees of turn from +z toward +x.
    float yaw() const {
        const Vec3 f = object->transform.forward();
        // x comes first so that +z gives 0, +x gives 90 and -x gives -90, the same sense as the
        // yaw passed to `Face`.
        return glm::degrees(std::atan2(f.x, f.z));
    }
    void Face(float yawDegrees) { object->transform.SetEulerAngles(Vec3(0, yawDegrees, 0)); }
};

// The tolerance of 1e-4 is a thousandth of one stride, so a single missing or extra step fails the
// check.
void ExpectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Turn from `from` to `to` in degrees, wrapped into (-180, 180].
float AngleBetween(float from, float to) {
    // `fmod` keeps the sign of its first argument, so `d` lies strictly between -360 and 360 and
    // one correction is enough. From 170 to -175 gives -345, which becomes 15.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

TEST(Controller_Player, StartUpTakesItsPartsAndClearsTheFlags) {
    // The flags are loaded as true and the animation value as 1, so the checks below pass only if
    // start-up resets them; with default values they would prove nothing.
    Player p(10.0f, "",
             R"(, "isMovement": true, "buyPC": true, "buyLand": true, "isEnterForBuyPC": true,
                  "isEnterForBuyLand": true, "upgradePanelOpen": true, "isPopUpOpen": true,
                  "isDragStart": true, "SetAnim": true, "AnimValue": 1)");

    EXPECT_EQ(Controller_Player::instance, p.ctl);
    EXPECT_FALSE(p.ctl->isMovement);
    for (bool flag : {p.ctl->buyPC, p.ctl->buyLand, p.ctl->isEnterForBuyPC, p.ctl->isEnterForBuyLand,
                      p.ctl->upgradePanelOpen, p.ctl->isPopUpOpen, p.ctl->isDragStart})
        EXPECT_FALSE(flag);
    EXPECT_EQ(p.ctl->CharacterController.get(), p.object->GetComponent<CharacterController>());
    EXPECT_EQ(p.ctl->PlayerAnimator.get(), p.animator);
    // The player's own JSON has no such field: "Exit" is named only on the CustomerManager, from
    // which the controller takes it.
    EXPECT_EQ(p.ctl->endCustomerPos.get(), p.world.scene().Find("Exit"));
    EXPECT_EQ(p.blend(), 0.0f);

    // From here on the raw pointers in `p` must not be used; only the static `instance` is read
    // after the next frame.
    p.world.scene().Destroy(*p.object);
    p.world.RunFrames(1);
    EXPECT_EQ(Controller_Player::instance, nullptr);
}

TEST(Controller_Player, DragMovesOnlyBeyondTheThresholdAndAlwaysAtFullSpeed) {
    struct Case {
        Vec2 drag;  // screen pixels from the touch-down point
        Vec3 direction;
    };
    const Vec3 none(0.0f);
    const float d = 1.0f / std::sqrt(2.0f);
    // The first three drags are exactly 10 pixels long (6, 8 gives 10) and must not move the
    // player, so the comparison with the threshold is strict. Beyond it only the direction counts:
    // 600, 800 is 1000 pixels long and becomes 0.6, 0.8, at the same speed as 10.01 pixels. Screen
    // y maps to world z.
    for (const Case& c : {Case{{10, 0}, none}, Case{{0, -10}, none}, Case{{6, 8}, none}, Case{{-4, 3}, none},
                          Case{{10.01f, 0}, {1, 0, 0}}, Case{{0, -10.5f}, {0, 0, -1}}, Case{{400, 0}, {1, 0, 0}},
                          Case{{-30, -30}, {-d, 0, -d}}, Case{{600, 800}, {0.6f, 0, 0.8f}}}) {
        const std::string what = "drag (" + std::to_string(c.drag.x) + ", " + std::to_string(c.drag.y) + ")";
        Player p(10.0f);
        const Vec2 down(300, 200);
        p.input->PointerDown(down);
        // This step is used up by the touch-down, so all three steps after the move walk, giving
        // 0.3 units.
        p.Steps(1);
        p.input->PointerMove(down + c.drag);
        p.Steps(3);
        ExpectNear(p.ctl->MovementVector, c.direction, what);
        ExpectNear(p.at(), c.direction * (3 * kStride), what);
        // The distance is kept up to date even when the drag is too short to walk.
        EXPECT_NEAR(p.ctl->MouseStartToCurrentDistance, glm::length(c.drag), 1e-3f) << what;
    }
}

TEST(Controller_Player, TheTouchDownStepOnlyRecordsWhereThePointerWentDown) {
    Player p(10.0f);
    // A first drag, 200 pixels long, then let go.
    p.input->PointerDown(Vec2(100, 100));
    p.Steps(1);
    p.input->PointerMove(Vec2(300, 100));
    p.Steps(1);
    p.input->PointerUp();
    p.Steps(1);
    // One stride along +x: of the three steps so far, only the middle one walked.
    const Vec3 rest = p.at();
    ASSERT_FLOAT_EQ(p.ctl->MouseStartToCurrentDistance, 200.0f);

    p.input->PointerDown(Vec2(500, 400));  // far beyond the threshold from the old anchor
    p.Steps(1);
    EXPECT_EQ(p.ctl->MouseStart, Vec3(500, 400, 0));
    // Still the value of the first drag, because the touch-down step measures nothing. Measured
    // from the old anchor it would be 500 (400 across, 300 up), and the player would have jumped a
    // stride.
    EXPECT_EQ(p.ctl->MouseStartToCurrentDistance, 200.0f);
    EXPECT_EQ(p.ctl->MovementVector, Vec3(0.0f));
    EXPECT_EQ(p.at(), rest);

    // The first measurement from the new anchor happens here and gives 0.
    p.Steps(1);  // held on the spot
    EXPECT_EQ(p.ctl->MouseStartToCurrentDistance, 0.0f);
    EXPECT_EQ(p.at(), rest);

    p.input->PointerMove(Vec2(500, 450));
    p.Steps(1);
    ExpectNear(p.at(), rest + Vec3(0, 0, kStride), "first step beyond the threshold");
}

// A finger that moves on before any physics step has seen it go down (a
// frame without a step, or a fast flick) still drags from where it went down.
TEST(Controller_Player, TheStickIsAnchoredWhereThePointerWentDownEvenIfItMovedBeforeTheStep) {
    Player p(10.0f);
    p.input->PointerDown(Vec2(300, 200));
    p.input->PointerMove(Vec2(300, 100));
    // The pointer is already 100 pixels below its touch-down point, yet this step still only
    // records the anchor, so three steps make two strides.
    p.Steps(1);
    EXPECT_EQ(p.ctl->MouseStart, Vec3(300, 200, 0));
    p.Steps(2);
    ExpectNear(p.ctl->MovementVector, Vec3(0, 0, -1), "dragged down");
    ExpectNear(p.at(), Vec3(0, 0, -2 * kStride), "two steps toward the drag");
}

TEST(Controller_Player, KeysWalkAlongTheFloorAxesAtOneSpeed) {
    struct Case {
        std::vector<const char*> keys;
        Vec3 direction;
    };
    const float d = 1.0f / std::sqrt(2.0f);
    // Opposite keys cancel before the direction is scaled to length 1, so Left, Right and W
    // together walk straight ahead at full speed. Arrow keys and letters can be mixed, and a
    // diagonal is no faster than a straight walk.
    for (const Case& c : {Case{{"Right"}, {1, 0, 0}}, Case{{"Up"}, {0, 0, 1}}, Case{{"S"}, {0, 0, -1}},
                          Case{{"Right", "Up"}, {d, 0, d}}, Case{{"A", "Down"}, {-d, 0, -d}},
                          Case{{"Left", "Right"}, {0, 0, 0}}, Case{{"Left", "Right", "W"}, {0, 0, 1}}}) {
        std::string what;
        for (const char* k : c.keys) what += std::string(k) + " ";
        Player p;
        // All keys go down before the first step, so every one of the four steps walks in the
        // final direction.
        for (const char* k : c.keys) p.input->KeyDown(k);
        p.Steps(4);
        ExpectNear(p.ctl->MovementVector, c.direction, what);
        ExpectNear(p.at(), c.direction * (4 * kStride), what);
    }
}

TEST(Controller_Player, FrozenIgnoresKeysDragsAndTouchDowns) {
    Player p(10.0f);
    const Vec2 anchor(100, 100);
    p.input->PointerDown(anchor);
    p.Steps(1);
    p.ctl->SetMovementVector();
    // Despite its name, true means frozen: the steps below change neither position,
    // `MovementVector` nor `MouseStart`.
    p.ctl->isMovement = true;

    p.input->KeyDown("Right");
    p.input->PointerUp();
    p.Steps(2);
    p.input->PointerDown(Vec2(400, 100));  // a new touch-down while frozen
    p.Steps(2);
    // 5 pixels from the new touch-down but 305 from the old one, so the outcome after the freeze
    // shows which anchor is in use.
    p.input->PointerMove(Vec2(405, 100));  // within the threshold of it
    p.Steps(3);
    EXPECT_EQ(p.at(), Vec3(0.0f));
    EXPECT_EQ(p.ctl->MovementVector, Vec3(0.0f));
    EXPECT_EQ(p.ctl->MouseStart, Vec3(anchor, 0.0f));
    EXPECT_EQ(p.blend(), 0.0f);

    // Freed with the finger still down: the drag is measured from the
    // touch-down before the freeze and the character walks at once.
    p.input->KeyUp("Right");
    // The key was let go first, so only the drag can cause the walk that follows.
    p.ctl->isMovement = false;
    p.Steps(1);
    ExpectNear(p.ctl->MovementVector, Vec3(1, 0, 0), "freed");
    ExpectNear(p.at(), Vec3(kStride, 0, 0), "freed");
    // 405 - 100: the touch-down at 400 was never recorded.
    EXPECT_NEAR(p.ctl->MouseStartToCurrentDistance, 305.0f, 1e-3f);
}

TEST(Controller_Player, ReleasingThePointerStopsAtTheNextStep) {
    Player p(10.0f);
    p.input->PointerDown(Vec2(100, 100));
    p.Steps(1);
    p.input->PointerMove(Vec2(100, 300));
    p.Steps(5);
    ASSERT_GT(p.at().z, 0.0f);
    p.world.RunFrames(1);
    EXPECT_EQ(p.blend(), 1.0f);

    p.input->PointerUp();
    // Read after the extra frame above, which may itself have run a walking step, and before any
    // frame has seen the release.
    const Vec3 before = p.at();
    p.Steps(1);
    EXPECT_EQ(p.ctl->MovementVector, Vec3(0.0f));
    EXPECT_EQ(p.at(), before);
    EXPECT_EQ(p.blend(), 0.0f);
    p.Steps(5);
    EXPECT_EQ(p.at(), before);
}

TEST(Controller_Player, TurnsTowardTheMovementAtMostRotationSpeedPerStep) {
    struct Case {
        float facing;  // yaw before, degrees
        const char* key;
        int steps;
        float expected;  // yaw after
    };
    // The turn takes the shorter way round. From 10 to -90 is 100 degrees back, so one step gives
    // 2.8; from 170 it is 260 back but 100 onward, so one step gives 177.2. Thirteen steps could
    // cover 93.6 degrees, yet the turn ends at 90 without overshooting.
    for (const Case& c : {
             Case{0, "Right", 1, kTurnPerStep},        // a large turn: one step's worth
             Case{0, "Right", 5, 5 * kTurnPerStep},
             Case{0, "Right", 13, 90},                 // 12.5 steps' worth: there after 13
             Case{5, "Up", 1, 0},                      // the rest fits in one step: exact
             Case{-7, "Up", 1, 0},
             Case{93, "Right", 1, 90},
             Case{10, "Left", 1, 10 - kTurnPerStep},   // to -90: back through 0
             Case{170, "Left", 1, 170 + kTurnPerStep}, // to -90: on through 180
             Case{-100, "Down", 1, -100 - kTurnPerStep},
             Case{0, "Up", 1, 0},
         }) {
        const std::string what = std::string(c.key) + " from " + std::to_string(c.facing);
        Player p;
        p.Face(c.facing);
        p.input->KeyDown(c.key);
        p.Steps(c.steps);
        // The difference is wrapped because a yaw near 180 may be read back as one near -180.
        EXPECT_NEAR(AngleBetween(c.expected, p.yaw()), 0.0f, 1e-3f) << what;
        // The up vector must stay vertical: the turn is about the y axis alone, without tilt.
        EXPECT_NEAR(p.object->transform.up().y, 1.0f, 1e-5f) << what;
    }
}

TEST(Controller_Player, FacesTheWalkExactlyOnceTheRestFitsInOneStep) {
    Player p;
    p.Face(4);
    p.input->KeyDown("Right");
    p.input->KeyDown("Up");
    // Five steps cover 36 of the 41 degrees and the sixth takes the remaining 5. The tight 1e-6
    // tolerance below checks that this last step lands on the direction itself and does not merely
    // come close.
    p.Steps(6);  // 41 degrees to go: 5.7 steps' worth
    const Vec3 f = p.object->transform.forward();
    const float d = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(f.x, d, 1e-6f);
    EXPECT_NEAR(f.z, d, 1e-6f);
    EXPECT_NEAR(f.y, 0.0f, 1e-6f);
}

TEST(Controller_Player, StandingStillKeepsTheLastFacing) {
    enum class Still { NoInput, ReleasedAfterWalking, DragWithinThreshold, FrozenWithKeyHeld };
    for (Still s :
         {Still::NoInput, Still::ReleasedAfterWalking, Still::DragWithinThreshold, Still::FrozenWithKeyHeld}) {
        Player p(10.0f);
        p.Face(33);
        if (s == Still::ReleasedAfterWalking) {
            p.input->KeyDown("Left");
            // Turns from 33 to 18.6 degrees, so this case has a facing that walking produced, not
            // the one set above.
            p.Steps(2);
            p.input->KeyUp("Left");
        }
        // Has to be read after the walk and before the remaining input, since it is the facing
        // that input must leave alone.
        const float facing = p.yaw();
        if (s == Still::DragWithinThreshold) {
            p.input->PointerDown(Vec2(50, 50));
            p.Steps(1);
            // 9 pixels, just inside the threshold of 10.
            p.input->PointerMove(Vec2(50, 59));
        }
        if (s == Still::FrozenWithKeyHeld) {
            p.ctl->SetMovementVector();
            p.ctl->isMovement = true;
            p.input->KeyDown("Down");
        }
        p.Steps(10);
        EXPECT_NEAR(p.yaw(), facing, 1e-4f) << static_cast<int>(s);
        EXPECT_EQ(p.ctl->MovementVector, Vec3(0.0f)) << static_cast<int>(s);
        EXPECT_EQ(p.blend(), 0.0f) << static_cast<int>(s);
    }
}

TEST(Controller_Player, BlendShowsWalkingWhileMovingAndStandingOtherwise) {
    Player p;
    p.Steps(1);
    p.input->KeyDown("Up");
    p.Steps(1);
    // Ninety frames last well beyond the half-second tween, and the exact comparison rejects any
    // in-between value on any of them.
    for (int frame = 0; frame < 90; ++frame) {
        p.world.RunFrames(1);
        ASSERT_EQ(p.blend(), 1.0f) << "walking, frame " << frame;
        ASSERT_TRUE(p.ctl->SetAnim);
    }
    p.input->KeyUp("Up");
    p.Steps(1);
    for (int frame = 0; frame < 90; ++frame) {
        p.world.RunFrames(1);
        ASSERT_EQ(p.blend(), 0.0f) << "standing, frame " << frame;
    }
    // The half-second tween is started again every frame in its one slot:
    // one runs, not one a frame.
    EXPECT_EQ(p.world.System<TweenSystem>().runningCount(), 1u);
}

TEST(Controller_Player, AWallStopsTheWalkAndTheCharacterSlidesAlongIt) {
    // A solid wall whose near face is at x = 3.
    Player p(10.0f, R"({"name": "Wall", "position": [3.5, 1.5, 0],
                        "components": [{"type": "BoxCollider", "size": [1, 3, 40]}]},)");
    p.input->KeyDown("Right");
    p.Steps(50);  // 5 units of walk
    // The character's radius is 0.5, so its centre has to stop at x = 2.5. The lower bound leaves
    // 0.1 for a gap to the wall while still proving that the walk reached it.
    EXPECT_LE(p.at().x, 3.0f - 0.5f + 1e-4f);
    EXPECT_GT(p.at().x, 3.0f - 0.5f - 0.1f);
    EXPECT_TRUE(p.ctl->CharacterController->collisionFlags().sides);

    // Right stays held, so the walk is diagonal and pushes into the wall. Its z share is about
    // 0.07 a step, or 1.4 units in 20 steps, which is why more than 1 is expected. The wall
    // reaches to z = 20, so its end is not in play.
    p.input->KeyDown("Up");
    const float z = p.at().z;
    p.Steps(20);
    EXPECT_LE(p.at().x, 3.0f - 0.5f + 1e-4f);
    EXPECT_GT(p.at().z, z + 1.0f);
}
