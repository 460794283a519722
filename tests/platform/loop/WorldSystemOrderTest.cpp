#include <gtest/gtest.h>

#include <algorithm>

#include "platform/loop/World.h"

using namespace lc;

namespace {
std::vector<std::string> gCalls;

struct Early : WorldSystem {
    explicit Early(World&) {}
    int Order() const override { return 100; }
    void FrameUpdate(float) override { gCalls.push_back("early"); }
};

// Brings the early system to life during its own first frame update, as a
// routine does when it creates the first object that needs another system.
struct Late : WorldSystem {
    explicit Late(World& w) : world(w) {}
    int Order() const override { return 300; }
    void FrameUpdate(float) override {
        gCalls.push_back("late");
        world.System<Early>();
    }
    World& world;
};
}  // namespace

TEST(WorldSystemOrder, ASystemCreatedDuringAFrameJoinsWithoutRerunningAnother) {
    gCalls.clear();
    World w;
    w.System<Late>();
    w.RunFrames(1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "late"), 1) << "the late system ran once";
    gCalls.clear();
    w.RunFrames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"early", "late"})) << "by order from the next frame";
}
