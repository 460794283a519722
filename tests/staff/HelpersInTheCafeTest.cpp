// Helpers at work in the real cafe: with the player standing aside, bought
// helpers walk to every customer who sits waiting, start the play time, and
// walk back to their posts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "customers/CustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/SceneLoader.h"
#include "staff/Helper.h"
#include "staff/HelperManager.h"
#include "state/SaveKeys.h"

using namespace lc;

namespace {

// One helper's running tally, fed once a frame. wasBusy and homeward hold the previous frame's
// state, so a count goes up only when a state begins, not on each frame it lasts.
struct HelperWatch {
    int sent = 0;      // times it set off to a customer
    int turned = 0;    // times it turned back for its post
    double busySince = -1;
    double longestBusy = 0;
    bool wasBusy = false;
    bool homeward = false;
};

}  // namespace

TEST(HelpersInTheCafe, HelpersServeWaitingCustomersAndComeBackToTheirPosts) {
    World world;
    world.MakeCurrent();
    world.services().Get<LogService>().SetEcho(false);
    PrefStore& store = world.services().Get<PrefStore>();
    // The saved values go in before the scene loads so that start-up finds them: a HelperCount of
    // 2 is what puts the first two helpers to work and leaves the third hidden. Only the first
    // entry spells out std::pair; the others take their type from it.
    for (const auto& [key, value] : {std::pair{keys::Tutorial, 1}, {keys::FirstCustomerTutorial, 1},
                                     {keys::CashierTutorial, 2}, {keys::CashierDirection, 1},
                                     {keys::ComputerCount, 3}, {keys::AutoCashier, 1}, {keys::HelperCount, 2},
                                     {keys::HelperSpeed, 2}})
        store.SetInt(key, value);
    LoadSceneFile(world, std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json");
    world.RunFrames(1);
    ASSERT_NE(HelperManager::instance, nullptr);
    const std::vector<Ref<GameObject>>& roster = HelperManager::instance->helper;
    ASSERT_GE(roster.size(), 3u);
    ASSERT_TRUE(roster[0]->activeSelf() && roster[1]->activeSelf());
    ASSERT_FALSE(roster[2]->activeSelf());

    std::map<int, HelperWatch> watch;
    int startedByHelpers = 0, startedByPlayer = 0;
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> counted;
    // 5400 frames, a minute and a half of play, stepped singly so that short changes of state are
    // seen.
    for (int frame = 0; frame < 90 * 60; ++frame) {
        world.RunFrames(1);
        const double now = world.clock().time;
        for (int i = 0; i < 2; ++i) {
            const Helper& h = *roster[static_cast<std::size_t>(i)]->GetComponent<Helper>();
            HelperWatch& w = watch[i];
            // Busy readings of no, yes, yes, no, yes count as two trips. The start time is noted
            // here, before the length is taken below, so a trip's first frame measures 0.
            if (h.busy && !w.wasBusy) {
                ++w.sent;
                w.busySince = now;
            }
            // Updated during the trip rather than at its end, so a helper that never gets free
            // still shows up as an ever longer stretch.
            if (h.busy) w.longestBusy = std::max(w.longestBusy, now - w.busySince);
            w.wasBusy = h.busy;
            // A helper's target is its post only once it has been let go; while it serves, the
            // target is the seat or the spot where it stopped.
            const bool homeward = h.computerTransform == h.helperTrasformPosition;
            if (homeward && !w.homeward) ++w.turned;
            w.homeward = homeward;
        }
        for (GameObject* c : world.scene().Find("Customers")->children()) {
            const auto* customer = c->GetComponent<CustomerNavmesh>();
            if (!customer || !customer->isPlayerDetectForTimer) continue;
            // The generation is part of the key so that a later customer given a used index is
            // still counted. A new key reads as false, so each customer is counted once, on the
            // first frame its play time is seen running.
            const auto key = std::pair{c->handle().index, c->handle().generation};
            if (counted[key]) continue;
            counted[key] = true;
            (customer->isPlayer ? startedByPlayer : startedByHelpers) += 1;
        }
    }
    // No more arrivals (hiding the manager ends its chain): the helpers finish
    // with the customers who sit and go home.
    GameObject& arrivals = *world.scene().Find("CustomerManager");
    arrivals.SetActive(false);
    arrivals.SetActive(true);
    // The tallies are not updated during these 40 seconds, so the checks on watch cover the loop
    // alone, while position, busy and animation are read after the walk home.
    world.RunFor(40.0);

    EXPECT_EQ(startedByPlayer, 0) << "the player stood aside";
    EXPECT_GE(startedByHelpers, 6) << "in a minute and a half";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("helper " + std::to_string(i));
        EXPECT_GE(watch[i].sent, 2);
        EXPECT_GE(watch[i].turned, 2) << "it turned back for its post after each start";
        EXPECT_LT(watch[i].longestBusy, 20.0) << "never busy for good";
        const Helper& h = *roster[static_cast<std::size_t>(i)]->GetComponent<Helper>();
        // Height is left out: an offset of (0.3, 1, 0.4) measures 0.5 and passes.
        const Vec3 d = h.transform().position() - h.helperTrasformPosition->transform.position();
        EXPECT_LT(glm::length(Vec3(d.x, 0, d.z)), 0.6f) << "back at its post";
        EXPECT_FALSE(h.busy);
        EXPECT_EQ(h.gameObject().GetComponent<Animator>()->currentState(), "Customer1_Idle");
    }
}
