#pragma once
// The built-in player (--autoplay). Before each frame it looks at the cafe as
// it shows on the screen and plays through the input a person has: a finger
// dragged to walk, and taps on the interface's buttons where they show. It
// never calls a game operation, never writes a saved value and never moves an
// object. It follows the tutorial (the ground cash, then the tutorial's pad),
// then plays as a good player would: starts the play times of seated
// customers, serves at the desk, collects the cash pile, stands on the next
// pad once the score pays for it, and buys the cashier, the helpers and the
// speed levels in the upgrade panel.
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay/AutoplayWalker.h"
#include "app/autoplay/CafeSight.h"
#include "app/autoplay/TaggedObjects.h"
#include "platform/ui/InterfaceWalk.h"

namespace lc {

class InputService;
class World;

class Autoplay {
public:
    explicit Autoplay(World& world) : world_(world), walker_(world) {}

    // Looks, decides and feeds the input for the frame about to run.
    void BeforeFrame(InputService& input);

    // What it is after now, for tests and a watching person.
    const std::string& aim() const { return aim_; }

private:
    struct Goal {
        std::string_view aim;  // one of Choose's own words
        std::optional<Vec3> at;
        float near = 0.5f;
    };
    Goal Choose(const CafeSight& s);
    void UsePanel(InputService& input, const CafeSight& s);
    void Tap(InputService& input, const Vec2& at);

    World& world_;
    AutoplayWalker walker_;
    // What the look keeps from one frame to the next.
    TaggedObjects tagged_;
    InterfaceWalk panel_;
    CafeSight sight_;
    std::string aim_;
    // A tap in progress: the finger comes down one frame, up the next.
    std::optional<Vec2> tapping_;
    bool tapDown_ = false;
    double nextTapAt_ = 0;
    // The upgrade panel: the cheapest card left seen at the last visit, and
    // whether this visit has looked at the second page yet.
    int staffWanted_ = 600;
    bool sawUpgradePage_ = false;
    int cheapestSeen_ = INT_MAX;
    // The cash pile is collected on walking onto it: after a while there it
    // steps off, so that the next visit collects again.
    // The pad or the upgrade area it is on its way to.
    std::optional<Vec3> committed_;
    double onPileSince_ = -1;
    bool offPile_ = false;
};

}  // namespace lc
