#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactTracker.h"

using namespace lc;

namespace {

// Colliders 1 to 4, known to the tracker by their number.
struct Colliders {
    BoxCollider c[5];
    Collider& operator[](std::uint32_t serial) { return c[serial]; }
};

using Report = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// "enter 1-2" and so on, in the order the tracker gives them.
std::vector<std::string> Step(ContactTracker& tracker, Colliders& colliders, const Report& touching) {
    tracker.BeginStep();
    for (auto [a, b] : touching) tracker.Touching(a, colliders[a], b, colliders[b]);
    tracker.EndStep();
    static constexpr const char* kPhase[] = {"enter", "stay", "exit"};
    std::vector<std::string> out;
    for (const ContactTracker::Event& e : tracker.events()) {
        std::uint32_t a = 0, b = 0;
        for (std::uint32_t s = 1; s < 5; ++s) {
            if (e.a == &colliders[s]) a = s;
            if (e.b == &colliders[s]) b = s;
        }
        out.push_back(std::string(kPhase[static_cast<int>(e.phase)]) + " " + std::to_string(a) + "-" +
                      std::to_string(b));
    }
    return out;
}

struct TrackerCase {
    const char* name;
    std::vector<Report> steps;
    // The events of the last step.
    std::vector<std::string> last;
};

class ContactTrackerSteps : public ::testing::TestWithParam<TrackerCase> {};

// Steps that report the same pairs again, in the same order or not, and
// steps that swap one pair for another of the same number.
TEST_P(ContactTrackerSteps, EventsOfTheLastStep) {
    const TrackerCase& c = GetParam();
    Colliders colliders;
    ContactTracker tracker;
    std::vector<std::string> events;
    for (const Report& r : c.steps) events = Step(tracker, colliders, r);
    EXPECT_EQ(events, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ContactTrackerSteps,
    ::testing::Values(
        TrackerCase{"SameOrderAgain", {{{3, 1}, {2, 4}}, {{3, 1}, {2, 4}}, {{3, 1}, {2, 4}}},
                    {"stay 1-3", "stay 2-4"}},
        TrackerCase{"OtherOrder", {{{3, 1}, {2, 4}}, {{3, 1}, {2, 4}}, {{4, 2}, {1, 3}}}, {"stay 1-3", "stay 2-4"}},
        TrackerCase{"OnePairSwapped", {{{3, 1}, {2, 4}}, {{3, 1}, {2, 4}}, {{3, 1}, {2, 3}}},
                    {"stay 1-3", "enter 2-3", "exit 2-4"}},
        TrackerCase{"BackAfterAStepApart", {{{1, 2}}, {{1, 2}}, {}, {{1, 2}}}, {"enter 1-2"}},
        TrackerCase{"AllEndTogether", {{{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, {}}, {"exit 1-2", "exit 3-4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider that goes away takes its pairs along: reported again, such a
// pair begins anew, even in a report the same as the one before.
TEST(ContactTracker, ForgottenPairBeginsAnew) {
    Colliders colliders;
    ContactTracker tracker;
    Step(tracker, colliders, {{1, 2}, {3, 4}});
    Step(tracker, colliders, {{1, 2}, {3, 4}});
    std::vector<Collider*> partners;
    tracker.Forget(4, partners);
    EXPECT_EQ(partners, std::vector<Collider*>{&colliders[3]});
    EXPECT_FALSE(tracker.WasTouching(3, 4));
    EXPECT_EQ(Step(tracker, colliders, {{1, 2}, {3, 4}}), (std::vector<std::string>{"stay 1-2", "enter 3-4"}));
    EXPECT_EQ(Step(tracker, colliders, {{1, 2}}), (std::vector<std::string>{"stay 1-2", "exit 3-4"}));
    EXPECT_TRUE(tracker.WasTouching(1, 2));
}

}  // namespace
