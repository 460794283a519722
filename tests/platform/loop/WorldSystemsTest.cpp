/*
 * Checks that a system created during a frame's pass over the systems stays out of that pass and
 * does not make another system run twice or be missed. Orders 10, 500 and 900 place the new system
 * ahead of its creator and a third one behind it. The systems count into one struct that the test
 * owns.
 */
#include <gtest/gtest.h>

#include "platform/loop/World.h"

using namespace lc;

namespace {

struct Calls {
    int early = 0, late = 0, spawner = 0;
};

class EarlySystem : public WorldSystem {
public:
    explicit EarlySystem(World&) {}
    int Order() const override { return 10; }
    void FrameUpdate(float) override { ++calls->early; }
    // Must be set before the system's first pass, because FrameUpdate uses it without a null
    // check.
    Calls* calls = nullptr;
};

// Creates a system that sorts before it, from inside its own update (a
// tween's completion making the first collider of a world does this).
class SpawningSystem : public WorldSystem {
public:
    explicit SpawningSystem(World& w) : world_(w) {}
    int Order() const override { return 500; }
    void FrameUpdate(float) override {
        ++calls->spawner;
        // Order 10 sorts ahead of this system's 500, so adding it moves this one back a place; a
        // pass going by position could then meet it again. The lookup limits creation to the first
        // update.
        if (!world_.FindSystem<EarlySystem>()) world_.System<EarlySystem>().calls = calls;
    }
    Calls* calls = nullptr;

private:
    World& world_;
};

class LateSystem : public WorldSystem {
public:
    explicit LateSystem(World&) {}
    int Order() const override { return 900; }
    void FrameUpdate(float) override { ++calls->late; }
    Calls* calls = nullptr;
};

TEST(WorldSystems, ASystemCreatedDuringAPassLeavesThatPassAlone) {
    World w;
    Calls calls;
    w.System<SpawningSystem>().calls = &calls;
    w.System<LateSystem>().calls = &calls;
    w.RunFrames(1);
    EXPECT_EQ(calls.spawner, 1);
    EXPECT_EQ(calls.late, 1);
    EXPECT_EQ(calls.early, 0) << "joins from the next pass";
    w.RunFrames(1);
    EXPECT_EQ(calls.spawner, 2);
    EXPECT_EQ(calls.late, 2);
    EXPECT_EQ(calls.early, 1);
}

}  // namespace
