// Arrivals at the entrance: none before the first-run stage is done, no more
// unpaid customers than the desk has pay slots (unless the automatic cashier
// is bought), none while one waits for a seat, and always after whole seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "CustomerCafe.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

TEST(CustomerArrivals, NobodyComesDuringTheFirstRunStageThenTheChainLetsThemIn) {
    CustomerCafe cafe({{keys::Tutorial, 0}}, CustomerCafe::Chain::Running);
    cafe.world.RunFor(20);
    EXPECT_EQ(cafe.Count(), 0u);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
    cafe.arrivals().GenerateCustomer();
    EXPECT_EQ(cafe.Count(), 0u) << "a direct attempt follows the same rule";

    // The chain kept trying all along: the stage's end lets the next one in.
    cafe.SetPref(keys::Tutorial, 1);
    EXPECT_TRUE(cafe.RunUntil([&] { return cafe.Count() == 1; }, 3.05));
}

TEST(CustomerArrivals, WithoutTheCashierNoMoreUnpaidCustomersThanPaySlots) {
    CustomerCafe cafe(Served({{keys::ComputerCount, 4}}), CustomerCafe::Chain::Running);
    ASSERT_EQ(cafe.arrivals().cashCollectPositions.size(), 3u);
    cafe.world.RunFor(30);
    EXPECT_EQ(cafe.Count(), 3u) << "five seats, three pay slots";
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 3);

    // One customer's cash taken: the next attempt lets one more in.
    --cafe.arrivals().CustomerQueForCash;
    EXPECT_TRUE(cafe.RunUntil([&] { return cafe.Count() == 4; }, 3.05));
    cafe.world.RunFor(20);
    EXPECT_EQ(cafe.Count(), 4u);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 3);
}

TEST(CustomerArrivals, WithTheCashierSeatsAndTheWaitingPlaceAreTheOnlyLimit) {
    CustomerCafe cafe(Served({{keys::ComputerCount, 4}, {keys::AutoCashier, 1}}), CustomerCafe::Chain::Running);
    ASSERT_TRUE(cafe.RunUntil([&] { return static_cast<bool>(cafe.arrivals().WaitingCustomer); }, 40));
    cafe.world.RunFor(1);
    EXPECT_EQ(cafe.Count(), 6u) << "five seated and one waiting";
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 6) << "more than the three pay slots";

    // While one waits, nobody comes: the count does not move either.
    cafe.world.RunFor(30);
    EXPECT_EQ(cafe.Count(), 6u);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 6);
}

TEST(CustomerArrivals, AttemptsComeAfterOneTwoOrThreeWholeSeconds) {
    CustomerCafe cafe(Served({{keys::ComputerCount, 10}, {keys::AutoCashier, 1}}), CustomerCafe::Chain::Running);
    std::vector<double> arrivals;
    std::size_t seen = 0;
    while (arrivals.size() < 12 && cafe.now() < 60) {
        cafe.world.RunFrames(1);
        if (cafe.Count() > seen) {
            seen = cafe.Count();
            arrivals.push_back(cafe.now());
        }
    }
    ASSERT_EQ(arrivals.size(), 12u) << "eleven seats and the waiting place";
    std::set<long> gaps;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        const double gap = arrivals[i] - arrivals[i - 1];
        EXPECT_NEAR(gap, std::round(gap), 1.5 / 60.0) << "gap " << i << " is not whole seconds";
        gaps.insert(std::lround(gap));
    }
    for (long g : gaps) EXPECT_TRUE(g >= 1 && g <= 3) << g;
    EXPECT_GE(gaps.size(), 2u) << "the waits are drawn, not fixed";
}
