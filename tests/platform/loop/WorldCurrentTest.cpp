#include <gtest/gtest.h>

#include <memory>

#include "platform/loop/World.h"

using namespace lc;

// Worlds of a test do not always die in the reverse order of their birth;
// the facades must never be left pointing at one that is gone.
TEST(WorldCurrent, NeverPointsAtADestroyedWorld) {
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    first.reset();
    EXPECT_EQ(World::Current(), second.get());
    second.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldCurrent, FallsBackToALiveWorld) {
    World outer;
    auto middle = std::make_unique<World>();
    auto inner = std::make_unique<World>();
    middle.reset();
    EXPECT_EQ(World::Current(), inner.get());
    inner.reset();
    EXPECT_EQ(World::Current(), &outer);
}

TEST(WorldCurrent, NestedWorldsRestoreTheOuterOne) {
    World outer;
    {
        World inner;
        EXPECT_EQ(World::Current(), &inner);
        outer.MakeCurrent();
        EXPECT_EQ(World::Current(), &outer);
    }
    EXPECT_EQ(World::Current(), &outer);
    { World inner; }
    EXPECT_EQ(World::Current(), &outer);
}
