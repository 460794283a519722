// The money: the only writer of the saved score, its label and its events.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "player/EconomyCafe.h"
#include "state/GameEvents.h"
#include "state/Money.h"

using namespace lc;
using namespace lc::test;
using namespace lc::keys;

namespace {

struct Moves {
    std::vector<GameEvent> events;
    explicit Moves(EconomyCafe& cafe) {
        GameEvents::Of(cafe.gm()).Listen([this](const GameEvent& e) { events.push_back(e); });
    }
};

}  // namespace

TEST(Money, EveryMoveSavesShowsAndTellsWhatItDidAndStopsAtTheLimits) {
    enum class Op { Earn, Spend, SpendUpTo };
    struct Case {
        const char* name;
        int start;
        Op op;
        int amount;
        int result;  // what Earn/SpendUpTo return; 1/0 for Spend
        int after;
    } cases[] = {
        {"a payment", 100, Op::Earn, 170, 170, 270},
        {"a payment on a hand-edited save near the top stops at the top", 2147483640, Op::Earn, 170, 7, INT_MAX},
        {"a price the score covers", 1000, Op::Spend, 1000, 1, 0},
        {"a price the score does not cover is refused whole", 999, Op::Spend, 1000, 0, 999},
        {"a drain step larger than the score takes what there is", 5, Op::SpendUpTo, 10, 5, 0},
        {"a score below zero (an old save) pays nothing", -5, Op::SpendUpTo, 10, 0, -5},
    };
    for (const Case& c : cases) {
        EconomyCafe cafe({{Score, c.start}});
        Moves moves(cafe);
        Money& money = Money::Of(cafe.gm());
        int result = 0;
        switch (c.op) {
            case Op::Earn: result = money.Earn(cafe.gm(), c.amount, MoneyReason::Payment()); break;
            case Op::Spend: result = money.Spend(cafe.gm(), c.amount, MoneyReason::Purchase("Cashier")) ? 1 : 0; break;
            case Op::SpendUpTo: result = money.SpendUpTo(cafe.gm(), c.amount, MoneyReason::Change("drain step")); break;
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(cafe.Saved(Score), c.after) << c.name;
        EXPECT_EQ(cafe.Label("Interface/Score"), std::to_string(c.after)) << c.name;
        const bool refused = c.op == Op::Spend && result == 0;
        ASSERT_EQ(moves.events.size(), refused ? 0u : 1u) << c.name;
        if (!refused) {
            EXPECT_EQ(moves.events[0].scoreChange, c.after - c.start) << c.name;
        }
    }
}

// What a player met: a save edited by hand to just below the limit,
// then a customer pays at the desk. The score stays at the top instead of
// turning into a debt.
TEST(Money, ACustomerPayingOnAScoreNearTheLimitLeavesItAtTheLimit) {
    EconomyCafe cafe({{Score, 2147483640}});
    CustomerNavmesh& customer = cafe.CustomerOnSlot(0, 5);
    ASSERT_TRUE(customer.ServeAtDesk(DeskServer::Player));
    EXPECT_EQ(cafe.Saved(Score), INT_MAX);
}

// The label shows the score plus the cash still counting up, whoever moves
// the score meanwhile.
TEST(Money, TheLabelFollowsTheScoreDuringACountUp) {
    EconomyCafe cafe({{Score, 100}});
    Money& money = Money::Of(cafe.gm());
    money.CountOnLabel(40);
    money.Earn(cafe.gm(), 10, MoneyReason::Change("ground cash"));
    EXPECT_EQ(cafe.Label("Interface/Score"), "150");
    EXPECT_EQ(cafe.Saved(Score), 110);
}
