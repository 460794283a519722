// The helper roster: who is at work and how fast they all walk.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sceneio/Registry.h"
#include "platform/loop/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/sceneio/SceneLoader.h"
#include "staff/Helper.h"
#include "staff/HelperManager.h"

using namespace lc;

namespace {

// Three hidden helpers on a small floor, as the cafe places them; the second
// has its detect flag left set by the scene.
const char* kRoster = R"({
  "objects": [
    {"name": "Floor", "components": [{"type": "NavSurface", "center": [0, -0.25, 0], "size": [8, 0.5, 8]}]},
    {"name": "Staff",
     "components": [{"type": "HelperManager", "helper": ["Staff/Helper0", "Staff/Helper1", "Staff/Helper2"]}],
     "children": [
      {"name": "Post"},
      {"name": "Helper0", "active": false, "position": [1, 0, 0], "components": [
        {"type": "Helper", "helperTrasformPosition": "Staff/Post", "helperID": 1},
        {"type": "NavMeshAgent", "speed": 0.75}]},
      {"name": "Helper1", "active": false, "position": [2, 0, 0], "components": [
        {"type": "Helper", "helperTrasformPosition": "Staff/Post", "helperID": 2, "isHelperDetectTimer": true},
        {"type": "NavMeshAgent", "speed": 0.75}]},
      {"name": "Helper2", "active": false, "position": [3, 0, 0], "components": [
        {"type": "Helper", "helperTrasformPosition": "Staff/Post", "helperID": 3},
        {"type": "NavMeshAgent", "speed": 0.75}]}]}
  ]
})";

// Loading runs no frame, so a test that needs the manager or a started helper must call RunFrames
// itself; until then the components exist but have not started. Lookups go by path and dereference
// the result unchecked, so these helpers work only while the Staff object is still in the scene.
struct Roster {
    World world;
    Roster() { LoadSceneText(world, kRoster, "roster.json"); }
    GameObject& HelperObject(int i) const { return *world.scene().Find("Staff/Helper" + std::to_string(i)); }
    Helper& HelperAt(int i) const { return *HelperObject(i).GetComponent<Helper>(); }
    float Speed(int i) const { return HelperObject(i).GetComponent<NavMeshAgent>()->speed; }
    // Reads each object's own active flag, in roster order, so the result compares directly with a
    // case's atWork list.
    std::vector<bool> Shown() const {
        return {HelperObject(0).activeSelf(), HelperObject(1).activeSelf(), HelperObject(2).activeSelf()};
    }
};

}  // namespace

TEST(HelperRoster, RegistersBeforeItsFirstFrame) {
    Roster r;
    // The slot is static and shared by the whole test process, so this holds only if it is also
    // empty when the test begins.
    EXPECT_EQ(HelperManager::instance, nullptr) << "not on load";
    r.world.RunFrames(1);
    ASSERT_NE(HelperManager::instance, nullptr);
    EXPECT_EQ(&HelperManager::instance->gameObject(), r.world.scene().Find("Staff"));
    // The destroyed object is given one frame to go before the slot is read. No helper was ever
    // shown here, so Helper::instance has had nothing to hold.
    r.world.scene().Destroy(*r.world.scene().Find("Staff"));
    r.world.RunFrames(1);
    EXPECT_EQ(HelperManager::instance, nullptr);
    EXPECT_EQ(Helper::instance, nullptr);
}

TEST(HelperRoster, ShowingAHelperPutsOnlyThatOneToWork) {
    struct Case {
        std::vector<int> shown;
        std::vector<bool> atWork;
    };
    // The roster has three entries, so 0 to 2 are the valid indexes; -1 and 3 sit just outside
    // either end.
    const Case cases[] = {
        {{}, {false, false, false}},
        {{0}, {true, false, false}},
        {{0, 1}, {true, true, false}},  // a restore with two helpers bought
        {{0, 1, 2}, {true, true, true}},
        {{0, 0}, {true, false, false}},  // shown twice: still one
        {{-1, 3, 7}, {false, false, false}},  // no such helper: nothing happens
    };
    // Each case loads its own roster, because a helper shown in one case would otherwise still be
    // at work in the next.
    for (const Case& c : cases) {
        Roster r;
        r.world.RunFrames(1);
        for (int i : c.shown) HelperManager::instance->ShowHelper(i);
        EXPECT_EQ(r.Shown(), c.atWork) << "after showing " << c.shown.size() << " entries";
    }
}

TEST(HelperRoster, WalkingSpeedReachesHiddenHelpersToo) {
    Roster r;
    r.world.RunFrames(1);
    HelperManager::instance->ShowHelper(0);
    // The scene starts every agent at 0.75, so even the first value is a visible change. Helpers 1
    // and 2 are still hidden here, which is why Speed reads the agent component directly:
    // Helper::agent stays empty until a helper starts. Exact comparison is fine because all four
    // speeds are exact in binary.
    for (float speed : {1.0f, 1.5f, 2.0f, 2.5f}) {
        HelperManager::instance->SetWalkingSpeed(speed);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Speed(i), speed) << "helper " << i;
    }
    // A helper bought afterwards walks at the level already paid for.
    HelperManager::instance->ShowHelper(2);
    // Start-up fills the helper's agent reference, so this frame must come before it is followed.
    // The expected 2.5 is the last speed set in the loop.
    r.world.RunFrames(1);
    EXPECT_EQ(r.HelperAt(2).agent->speed, 2.5f);
}

TEST(HelperRoster, AnEntryWithoutAnAgentOrObjectIsPassedOver) {
    Roster r;
    r.world.RunFrames(1);
    GameObject& extra = r.world.scene().CreateObject("NoAgent");
    // These become entries 3 and 4: an object with no agent, then an empty reference.
    // SetWalkingSpeed has to get past both, and ShowHelper(4) has an index in range but no object
    // behind it.
    HelperManager::instance->helper.push_back(Ref<GameObject>(&extra));
    HelperManager::instance->helper.push_back(Ref<GameObject>());
    HelperManager::instance->SetWalkingSpeed(2.0f);
    HelperManager::instance->ShowHelper(4);
    EXPECT_EQ(r.Speed(1), 2.0f);
}

TEST(Helper, StartUpRegistersClearsTheDetectFlagAndFetchesItsAgent) {
    Roster r;
    r.world.RunFrames(1);
    // Being loaded is not enough to start a helper: after a full frame the hidden ones have
    // neither registered nor fetched an agent.
    EXPECT_EQ(Helper::instance, nullptr) << "hidden helpers have not started";
    EXPECT_FALSE(r.HelperAt(1).agent);

    // Helper 1 is the one to show, since the scene leaves its isHelperDetectTimer set; with either
    // of the others the cleared flag would prove nothing.
    HelperManager::instance->ShowHelper(1);
    r.world.RunFrames(1);
    Helper& h = r.HelperAt(1);
    EXPECT_EQ(Helper::instance, &h);
    EXPECT_FALSE(h.isHelperDetectTimer);
    EXPECT_EQ(h.agent.get(), r.HelperObject(1).GetComponent<NavMeshAgent>());
    EXPECT_EQ(h.helperID, 2);
    EXPECT_EQ(h.helperTrasformPosition.get(), r.world.scene().Find("Staff/Post"));
    EXPECT_FALSE(h.busy);
    EXPECT_FALSE(h.Starting);
    EXPECT_FALSE(h.computerTransform);

    // The slot holds the latest helper to start.
    HelperManager::instance->ShowHelper(2);
    r.world.RunFrames(1);
    EXPECT_EQ(Helper::instance, &r.HelperAt(2));
}

// Scene files set fields by these names, as the roster text above does, so a rename breaks loading
// them. That includes the spelling helperTrasformPosition, which must match in code and scenes
// alike.
TEST(Helper, SceneFieldsCarryTheirNamesInOrder) {
    const auto names = [](const char* type) {
        std::vector<std::string> out;
        for (const FieldInfo& f : Registry::Global().Find(type)->fields) out.push_back(f.name);
        return out;
    };
    EXPECT_EQ(names("HelperManager"), (std::vector<std::string>{"helper"}));
    EXPECT_EQ(names("Helper"), (std::vector<std::string>{"agent", "computerTransform", "helperTrasformPosition",
                                                          "isHelperDetectTimer", "busy", "isHelperStartTimer",
                                                          "helperID", "Starting"}));
}
