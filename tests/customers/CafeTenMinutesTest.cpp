// Ten minutes of the real cafe, headless: the first-run stage done, a few
// computers and the automatic cashier bought, and the player walking up and
// down past the seats from an input script. Customers must come, play, put
// their cash on the pile and leave, and none may get stuck on the way (in a
// doorway, at the desk, or at a seat nobody can start).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>
#include <string>

#include "CustomerCafe.h"
#include "app/InputScript.h"
#include "customers/Computer.h"
#include "platform/input/InputService.h"
#include "platform/scene/GameObject.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

namespace {

// Left onto the line of seats, then up against the north wall and down
// against the movable wall, again and again. Each leg is long enough to reach
// its wall after four starts of 2.5 s each, so the walls put the player back
// on the same spots whatever the freezes took from a walk.
std::string PatrolPastTheSeats(double seconds) {
    std::ostringstream s;
    s << "0.20 key Left down\n0.80 key Left up\n";
    for (double t = 1.0; t < seconds;) {
        s << t << " key Up down\n";
        t += 14.0;
        s << t << " key Up up\n" << t << " key Down down\n";
        t += 14.0;
        s << t << " key Down up\n";
        t += 0.1;
    }
    return s.str();
}

struct Watch {
    double born = 0;
    double stillSince = 0;
    Vec3 lastPlace{0.0f};
    bool played = false;
};

}  // namespace

TEST(CafeTenMinutes, CustomersComePlayPayOntoThePileAndLeaveWithoutGettingStuck) {
    CustomerCafe cafe(Served({{keys::ComputerCount, 3}, {keys::AutoCashier, 1}, {keys::CashierTutorial, 2}}),
                      CustomerCafe::Chain::Running);
    // The upgrade area lies across the north end of the line of seats, and a
    // blind walk into it would open the panel and hold the player for good;
    // this run is about the customers, so the area is taken out of the way.
    cafe.world.scene().Find("Cafe/UpgradeArea")->SetActive(false);
    InputScript script = InputScript::Parse(PatrolPastTheSeats(600), "patrol");
    InputService& input = cafe.world.services().Get<InputService>();

    // By object handle: a new customer may reuse a removed one's memory.
    using Key = std::pair<std::uint32_t, std::uint32_t>;
    std::map<Key, Watch> watched;
    int created = 0, played = 0, left = 0;
    double longestStill = 0, longestStay = 0;
    const int frames = 600 * 60;
    for (int f = 0; f < frames; ++f) {
        script.FeedUntil(cafe.now() + 1.0 / 60.0, input);
        cafe.world.RunFrames(1);
        const double now = cafe.now();
        std::map<Key, Watch> present;
        for (CustomerNavmesh* c : cafe.Customers()) {
            const Key key{c->gameObject().handle().index, c->gameObject().handle().generation};
            auto it = watched.find(key);
            Watch w = it == watched.end() ? Watch{now, now, c->transform().position(), false} : it->second;
            if (it == watched.end()) ++created;
            const Vec3 p = c->transform().position();
            if (glm::distance(p, w.lastPlace) > 0.1f) {
                w.lastPlace = p;
                w.stillSince = now;
            }
            if (c->playing() && !w.played) {
                w.played = true;
                ++played;
            }
            longestStill = std::max(longestStill, now - w.stillSince);
            longestStay = std::max(longestStay, now - w.born);
            present[key] = w;
        }
        for (const auto& entry : watched) left += present.count(entry.first) == 0 ? 1 : 0;
        watched = std::move(present);
    }
    EXPECT_GE(created, 60) << "customers came";
    EXPECT_GE(played, 50) << "customers played";
    EXPECT_GE(left, 50) << "customers left through the exit";
    // Every play time was 3 s ("ReachCoinFast" never set: the score stays 0
    // while nobody collects the pile), so each payment put 30 on it.
    EXPECT_GE(cafe.game().scoreCounter, 30 * 50);
    EXPECT_EQ(cafe.game().scoreCounter % 30, 0);
    for (GameObject* place : cafe.game().cashJathhoParent->children()) EXPECT_TRUE(place->activeSelf()) << place->Path();
    // One patrol leg of 14 s plus four starts is the longest a seated customer
    // waits for the player; a customer stuck in a doorway or at the desk
    // would stand far longer.
    EXPECT_LT(longestStill, 40.0);
    EXPECT_LT(longestStay, 90.0);

    // The shared records agree with the customers still in the cafe.
    int unpaid = 0;
    std::vector<bool> held(cafe.seats().ReservedComputer.size(), false);
    for (CustomerNavmesh* c : cafe.Customers()) {
        if (c->computerTransform != cafe.arrivals().customerDestroyPos) ++unpaid;
        if (c->comp && !c->cashCollect && c->computerTransform == cafe.seats().PcPos[c->comp->ComId - 1])
            held[c->comp->ComId - 1] = true;
    }
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, unpaid);
    EXPECT_EQ(cafe.seats().ReservedComputer, held);
    EXPECT_EQ(cafe.Errors(), "");
}
