/*
 * Builds a manager with computers as its children in an otherwise empty world and checks how seats
 * are numbered and reserved. A frame has to run first, since the first numbering happens there;
 * computers added later are picked up by explicit refresh calls. The static instance pointers are
 * checked at both ends of that life.
 */
#include <gtest/gtest.h>

#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "platform/loop/World.h"

using namespace lc;

namespace {

struct Seats {
    World world;
    // Declared after the world and before the component, because members initialize in this order
    // and each uses the one before.
    GameObject& manager = world.scene().CreateObject("ComputerManagement");
    ComputerManagement& seats = manager.AddComponent<ComputerManagement>();

    explicit Seats(int computers) {
        for (int i = 0; i < computers; ++i) AddComputer();
    }
    Computer& AddComputer() {
        return world.scene().CreateObject("Computer", &manager).AddComponent<Computer>();
    }
    int ComId(std::size_t i) const { return manager.GetChild(i)->GetComponent<Computer>()->ComId; }
};

}  // namespace

TEST(ComputerManagement, StartNumbersTheComputersPresentWithFreeFlags) {
    for (int computers : {1, 4}) {
        Seats s(computers);
        s.world.RunFrames(1);
        EXPECT_EQ(ComputerManagement::instance, &s.seats);
        ASSERT_EQ(s.seats.ReservedComputer.size(), static_cast<std::size_t>(computers));
        for (int i = 0; i < computers; ++i) {
            // Ids count from 1 but flags from 0, so the computer with ComId 4 owns
            // ReservedComputer[3].
            EXPECT_EQ(s.ComId(i), i + 1);
            EXPECT_FALSE(s.seats.ReservedComputer[i]);
        }
    }
}

TEST(ComputerManagement, RefreshKeepsReservationsAndAddsAFreeSeat) {
    Seats s(3);
    s.world.RunFrames(1);
    // Reserving seats 0 and 2 around a free one would reveal flags that were cleared or shifted
    // when the fourth is added.
    s.seats.ReservedComputer[0] = true;
    s.seats.ReservedComputer[2] = true;
    s.AddComputer();
    s.seats.SetPcID();
    s.seats.SystemAvailability();
    EXPECT_EQ(s.seats.ReservedComputer, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(s.ComId(3), 4);

    // Refreshing again without a new computer changes nothing.
    s.seats.ReservePC();
    s.seats.ReservePC();
    EXPECT_EQ(s.seats.ReservedComputer, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(s.ComId(3), 4);
}

TEST(ComputerManagement, ScreenFollowsManageScreenAndSlotsClearOnDestroy) {
    Seats s(1);
    GameObject& screen = s.world.scene().CreateObject("Screen", s.manager.GetChild(0));
    Computer& pc = *s.manager.GetChild(0)->GetComponent<Computer>();
    pc.Screen.Reset(&screen);
    pc.ManageScreen(false);
    EXPECT_FALSE(screen.activeSelf());
    pc.ManageScreen(true);
    EXPECT_TRUE(screen.activeSelf());
    s.world.RunFrames(1);
    // The computer is a child of the manager, so this one call must clear both instance pointers
    // by the next frame.
    s.world.scene().Destroy(s.manager);
    s.world.RunFrames(1);
    EXPECT_EQ(ComputerManagement::instance, nullptr);
    EXPECT_EQ(Computer::instance, nullptr);
}
