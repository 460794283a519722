// A walker's neighbours, for all the shortcuts of their search, are the very
// ones a plain look at every agent finds, in the same order: the nearest few
// within range and on the walker's level, the lower slot first among
// equally near ones.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/nav/CrowdNeighbours.h"

using namespace lc;

namespace {

// Where an agent stands. The defaults make it active and 2 units tall, so a case spells out only
// what differs.
struct Spot {
    float x, y, z;
    bool active = true;
    float height = 2.0f;
};

// Agents laid out the way the search takes them, as an array of pointers by slot. The pointers
// lead into records, which is sized once in the constructor and must not grow afterwards, or they
// would dangle.
struct Crowd {
    std::vector<dtCrowdAgent> records;
    std::vector<dtCrowdAgent*> slots;

    explicit Crowd(const std::vector<Spot>& spots) : records(spots.size()) {
        for (std::size_t i = 0; i < spots.size(); ++i) {
            dtCrowdAgent& ag = records[i];
            ag.active = spots[i].active;
            ag.npos[0] = spots[i].x;
            ag.npos[1] = spots[i].y;
            ag.npos[2] = spots[i].z;
            ag.params.height = spots[i].height;
            // The same range for all. The edge cases rely on it: 2.39 is inside and 2.4 is not.
            ag.params.collisionQueryRange = 2.4f;
            ag.nneis = 0;
            slots.push_back(&ag);
        }
    }
};

// Every agent looked at in slot order, each kept after the equally near ones.
std::vector<dtCrowdNeighbour> EveryoneInSlotOrder(const Crowd& crowd, int self) {
    const dtCrowdAgent& ag = *crowd.slots[static_cast<std::size_t>(self)];
    std::vector<dtCrowdNeighbour> kept;
    const float range = ag.params.collisionQueryRange;
    for (std::size_t i = 0; i < crowd.slots.size(); ++i) {
        const dtCrowdAgent& other = *crowd.slots[i];
        if (static_cast<int>(i) == self || !other.active) continue;
        // On the same level when the heights differ by less than half the sum of both statures.
        // For two of 2 units the limit is 2, so 1.9 up counts and 2.5 does not.
        if (std::fabs(other.npos[1] - ag.npos[1]) >= (ag.params.height + other.params.height) * 0.5f) continue;
        const float dx = other.npos[0] - ag.npos[0];
        const float dz = other.npos[2] - ag.npos[2];
        const float d2 = dx * dx + dz * dz;
        // A squared distance that is not a number fails this comparison and is therefore kept.
        // CrowdNeighbours has to do the same.
        if (d2 >= range * range) continue;
        // Walks back past strictly farther entries, so equals stay in slot order. Nothing passes
        // an entry that is not a number: in the case with two of them, agent 0 gets 1, 2, 3, 4,
        // plain slot order.
        std::size_t at = kept.size();
        while (at > 0 && kept[at - 1].dist > d2) --at;
        kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), dtCrowdNeighbour{static_cast<int>(i), d2});
        // Cut after inserting, so a nearer late slot pushes out the farthest entry, while an
        // equally near one falls off itself.
        if (kept.size() > DT_CROWDAGENT_MAX_NEIGHBOURS) kept.pop_back();
    }
    return kept;
}

// Take is given the whole crowd once, then Find writes the list of one agent at a time into its
// record. That list is compared with the plain search by length, slot, order and distance.
void ExpectSameAsEveryone(Crowd& crowd, const std::string& name) {
    CrowdNeighbours neighbours(static_cast<int>(crowd.slots.size()));
    neighbours.Take(crowd.slots.data(), static_cast<int>(crowd.slots.size()));
    for (std::size_t self = 0; self < crowd.slots.size(); ++self) {
        // Inactive agents do not search, but they stay in the slots, so the others' searches must
        // pass over them.
        if (!crowd.slots[self]->active) continue;
        dtCrowdAgent& ag = *crowd.slots[self];
        neighbours.Find(static_cast<int>(self), ag);
        const std::vector<dtCrowdNeighbour> want = EveryoneInSlotOrder(crowd, static_cast<int>(self));
        // Fatal, as a list longer than the expected one would be read past its end below. It
        // leaves only this function, so a caller has to ask for the failure itself.
        ASSERT_EQ(ag.nneis, static_cast<int>(want.size())) << name << ", agent " << self;
        for (int i = 0; i < ag.nneis; ++i) {
            const dtCrowdNeighbour& w = want[static_cast<std::size_t>(i)];
            EXPECT_EQ(ag.neis[i].idx, w.idx) << name << ", agent " << self << ", #" << i;
            // Bit for bit: a distance that is not a number must be one here too.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(ag.neis[i].dist), std::bit_cast<std::uint32_t>(w.dist))
                << name << ", agent " << self << ", #" << i;
        }
    }
}

}  // namespace

TEST(NavCrowdNeighbours, AreTheNearestOnTheLevelAsALookAtEveryoneFindsThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Spot> spots;
    };
    // Each active agent of a case takes its turn as the searcher, so the outer spots are checked
    // from their own place as well as from the centre.
    const std::vector<Case> cases = {
        {"a ring of eight, all as near, more than the list holds",
         {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, 0.8f}, {-0.6f, 0, 0.8f},
          {0.6f, 0, -0.8f}, {-0.6f, 0, -0.8f}}},
        {"at the edge of the range along x and along z, either side",
         {{0, 0, 0}, {2.4f, 0, 0}, {-2.4f, 0, 0}, {2.39f, 0, 0}, {-2.39f, 0, 0}, {0, 0, 2.4f}, {0, 0, -2.39f}}},
        {"on another floor, and one not active",
         {{0, 0, 0}, {0.5f, 2.5f, 0}, {0.5f, 1.9f, 0}, {-0.5f, 0, 0, false}, {1, 0, 0, true, 0.5f}}},
        {"one that is not a number among them", {{0, 0, 0}, {nan, 0, 0}, {1, 0, 0}, {0, 0, nan}, {-1, 0, 0}}},
    };
    for (const Case& c : cases) {
        Crowd crowd(c.spots);
        ExpectSameAsEveryone(crowd, c.name);
    }
}

// Busy layouts on a coarse grid, so that many are equally near.
TEST(NavCrowdNeighbours, AreTheSameAsALookAtEveryoneInCrowdedCafes) {
    // A fixed seed, so a failing layout comes up again under the same number.
    std::mt19937 random(21);
    // Steps of 0.25 over 0..6 units, so distances often tie and agents may even share a spot. The
    // same draw also decides activity: a 0, one chance in 25, makes an agent inactive.
    std::uniform_int_distribution<int> cell(0, 24);
    std::uniform_int_distribution<int> size(2, 32);
    for (int layout = 0; layout < 200; ++layout) {
        std::vector<Spot> spots;
        const int n = size(random);
        for (int i = 0; i < n; ++i)
            spots.push_back({static_cast<float>(cell(random)) * 0.25f, 0, static_cast<float>(cell(random)) * 0.25f,
                             cell(random) != 0});
        Crowd crowd(spots);
        ExpectSameAsEveryone(crowd, "layout " + std::to_string(layout));
        // Stops at the first layout whose list has the wrong length, rather than repeating the
        // failure for up to 200 of them.
        if (HasFatalFailure()) return;
    }
}
