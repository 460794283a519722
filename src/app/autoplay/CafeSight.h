#pragma once
// The cafe as the built-in player sees it on the screen: where the player,
// the ground cash, the pads with their prices, the customers with their
// prompts and their cash, the desk, the cash pile and the upgrade area are,
// what the score label reads, and the upgrade panel's buttons when it is
// open. It only looks: nothing here changes the scene or the save.
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace lc {

class InterfaceWalk;
class TaggedObjects;
class World;

struct SeenPad {
    Vec3 at{0.0f};
    int price = 0;  // what its label reads
    bool land = false;
    bool tutorial = false;
};

struct SeenButton {
    std::string card;  // "CashierCard", "HelperCard", "SpeedCard", "StaffTab", "UpgradeTab", "Close"
    Vec2 at{0.0f};     // screen pixels, the middle of the button
    int price = 0;     // what its price label reads, 0 without one
    bool soldOut = false;
};

struct CafeSight {
    bool seen = false;  // a player exists
    Vec3 player{0.0f};
    int score = 0;
    std::vector<Vec3> groundCash;
    std::vector<SeenPad> pads;
    std::vector<Vec3> customersToStart;  // seated, showing their start prompt
    int customersWithCash = 0;           // showing their cash bundle
    std::optional<Vec3> desk;            // where the player serves
    std::optional<Vec3> pile;            // where the pile is collected
    int pileShown = 0;                   // pile places showing cash
    bool cashierAtDesk = false;
    int helpers = 0;  // at work in the cafe
    std::optional<Vec3> upgradeArea;
    bool panelOpen = false;
    std::vector<SeenButton> buttons;  // of the open panel

    static CafeSight Look(World& world);
    // The same, finding the tagged objects through `tagged`, which keeps
    // them from one look to the next while the scene's tree stays.
    static CafeSight Look(World& world, TaggedObjects& tagged);
    // Looks again, as a fresh sight would see, into this one: a look every
    // frame reuses the lists' storage, and `panel` keeps the interface's
    // canvases for the next look at the open panel.
    void LookAgain(World& world, TaggedObjects& tagged, InterfaceWalk& panel);

private:
    void Forget();
};

}  // namespace lc
