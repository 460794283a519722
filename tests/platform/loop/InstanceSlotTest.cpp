/*
 * Checks a static slot that gives back a component pointer only while the World that component
 * belongs to is the current one. A manager fills the slot in Awake and empties it in its
 * destructor. The tests make, run and destroy Worlds in different orders, because making a World
 * or running its frames changes which one is current.
 */
#include "platform/loop/InstanceSlot.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"

using namespace lc;

namespace {

class Manager : public Component {
public:
    static InstanceSlot<Manager> instance;
    int calls = 0;
    void Awake() override { instance = this; }
    void Poke() { ++calls; }
    ~Manager() override {
        // The comparison keeps an older manager that dies late from wiping out the entry of a
        // newer one.
        if (instance == this) instance = nullptr;
    }
};
InstanceSlot<Manager> Manager::instance;

// Awake has run by the time this returns: the tests read the slot without running a frame first.
Manager& MakeManager(World& w) { return w.scene().CreateObject("Manager").AddComponent<Manager>(); }

}  // namespace

TEST(InstanceSlot, ReadsLikeThePointerItWasGivenInItsOwnWorld) {
    World w;
    Manager& m = MakeManager(w);
    ASSERT_TRUE(Manager::instance);
    Manager* p = Manager::instance;
    EXPECT_EQ(p, &m);
    EXPECT_TRUE(Manager::instance == &m);
    if (Manager::instance) Manager::instance->Poke();
    EXPECT_EQ(m.calls, 1);
    Ref<Manager> kept = Manager::instance;
    EXPECT_EQ(kept.get(), &m);
}

TEST(InstanceSlot, ReadsEmptyFromAnotherWorld) {
    World first;
    Manager& inFirst = MakeManager(first);
    World second;  // made after: it is the one that runs now
    EXPECT_FALSE(Manager::instance);
    EXPECT_EQ(static_cast<Manager*>(Manager::instance), nullptr);
    EXPECT_TRUE(Manager::instance == nullptr);
    first.RunFrames(1);
    EXPECT_EQ(static_cast<Manager*>(Manager::instance), &inFirst) << "the first World runs again";
    second.RunFrames(1);
    EXPECT_FALSE(Manager::instance);
}

TEST(InstanceSlot, TheLastManagerSetIsSeenOnlyFromItsWorld) {
    World first;
    MakeManager(first);
    World second;
    Manager& b = MakeManager(second);
    second.RunFrames(1);
    EXPECT_EQ(static_cast<Manager*>(Manager::instance), &b);
    // The slot keeps just the last manager set. The first World's own manager is still alive here,
    // yet its World reads empty.
    first.RunFrames(1);
    EXPECT_FALSE(Manager::instance) << "the second World's manager must not answer for the first";
}

TEST(InstanceSlot, AManagerDestroyedWhileAnotherWorldRunsStillClearsItsSlot) {
    auto first = std::make_unique<World>();
    MakeManager(*first);
    World second;
    second.MakeCurrent();
    // The manager's destructor must recognise itself in the slot although its World is not
    // current. An entry left behind could pass as valid once a new World sits at the old address.
    first.reset();  // the manager goes while the second World is current
    first = std::make_unique<World>();  // may well take the freed memory
    first->MakeCurrent();
    EXPECT_FALSE(Manager::instance);
}
