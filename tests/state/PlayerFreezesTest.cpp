// The player's freezes: each has a holder, and only its holder ends it.
#include <gtest/gtest.h>

#include <vector>

#include "player/EconomyCafe.h"
#include "state/PlayerFreezes.h"

using namespace lc;
using namespace lc::test;

// The cafe outlives the cases, so their order matters: each case has to release whatever it held,
// or the next would start with the player still frozen.
TEST(PlayerFreezes, OnlyTheHolderEndsItsFreeze) {
    EconomyCafe cafe;
    CustomerNavmesh& a = cafe.CustomerOnSlot(0, 3);
    CustomerNavmesh& b = cafe.CustomerOnSlot(1, 3);
    const FreezeHolder panel = FreezeHolder::StaffPanel(), prompt = FreezeHolder::Prompt();
    const FreezeHolder startA = FreezeHolder::PlayStart(a), startB = FreezeHolder::PlayStart(b);
    struct Step {
        bool hold;
        FreezeHolder holder;
        bool frozenAfter;
    };
    // In the first case the prompt and the panel both hold, so releasing the panel leaves the
    // prompt's freeze and true is expected; false comes only with the prompt's release. In the
    // third, startB releases without having held, which must leave startA's freeze alone.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the panel closes while a prompt runs", {{true, prompt, true}, {true, panel, true}, {false, panel, true}, {false, prompt, false}}},
        {"a prompt ends while the panel is open", {{true, panel, true}, {true, prompt, true}, {false, prompt, true}, {false, panel, false}}},
        {"one customer's start does not end another's", {{true, startA, true}, {false, startB, true}, {false, startA, false}}},
        {"holding twice is one freeze", {{true, panel, true}, {true, panel, true}, {false, panel, false}}},
    };
    for (const Case& c : cases) {
        PlayerFreezes& freezes = PlayerFreezes::Of(cafe.player());
        for (const Step& s : c.steps) {
            if (s.hold)
                freezes.Hold(s.holder);
            else
                freezes.Release(s.holder);
            EXPECT_EQ(freezes.Frozen(), s.frozenAfter) << c.name;
            // Despite its name, isMovement is true while the player is frozen, so it is expected
            // to equal Frozen().
            EXPECT_EQ(cafe.player().isMovement, s.frozenAfter) << c.name;
        }
    }
}
