/*
 * Plays the cafe by sending input, one decision per frame. BeforeFrame refreshes its sight of the
 * world; with no panel open, Choose picks a goal and the walker steers to it, otherwise UsePanel
 * picks a button. A tap is only queued there: the next two calls press and release it, and nothing
 * else is decided meanwhile. The committed place, the pile timer and the price worth returning for
 * carry over between frames, so the player does not waver.
 */
#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputService.h"
#include "platform/loop/World.h"

namespace lc {

namespace {

// Height is left out: only x and z count.
float FloorDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Gives nullopt for an empty list; on a tie the earlier place stays.
std::optional<Vec3> Nearest(const Vec3& from, const std::vector<Vec3>& places) {
    std::optional<Vec3> best;
    for (const Vec3& p : places)
        if (!best || FloorDistance(from, p) < FloorDistance(from, *best)) best = p;
    return best;
}

constexpr double kTapGap = 0.4;       // seconds between two taps, as a person taps
constexpr double kPileStay = 3.0;     // seconds on the pile before stepping off
constexpr float kPileLeft = 2.5f;     // metres from the pile: off it
constexpr float kOnPad = 0.3f;        // metres: standing on a pad
constexpr float kAtCustomer = 0.3f;   // walks right into a seated customer

}  // namespace

void Autoplay::Tap(InputService& input, const Vec2& at) {
    walker_.LetGo(input);
    tapping_ = at;
    tapDown_ = false;
}

void Autoplay::UsePanel(InputService& input, const CafeSight& s) {
    if (world_.clock().time < nextTapAt_) return;
    // The wait starts at each look, even one that taps nothing: a look at 10.0 allows the next at
    // 10.4.
    nextTapAt_ = world_.clock().time + kTapGap;
    const SeenButton* buy = nullptr;
    const SeenButton* upgradeTab = nullptr;
    const SeenButton* close = nullptr;
    for (const SeenButton& b : s.buttons) {
        const bool card = b.card == "CashierCard" || b.card == "HelperCard" || b.card == "SpeedCard";
        if (card && !b.soldOut && b.price > 0) {
            // Counts cards that are still too dear. With a score of 150 and cards at 200 and 180,
            // nothing is bought and 180 is remembered.
            cheapestSeen_ = std::min(cheapestSeen_, b.price);
            if (b.price <= s.score && (!buy || b.price < buy->price)) buy = &b;
        }
        if (b.card == "UpgradeTab") upgradeTab = &b;
        if (b.card == "Close") close = &b;
    }
    if (buy) {
        aim_ = "buy " + buy->card;
        Tap(input, buy->at);
    } else if (upgradeTab && !sawUpgradePage_) {
        aim_ = "look at the upgrades";
        // Keeps the tab from being tapped again during this visit; BeforeFrame clears it once the
        // panel is closed.
        sawUpgradePage_ = true;
        Tap(input, upgradeTab->at);
    } else if (close) {
        aim_ = "close the panel";
        // Sets the score that makes another visit worthwhile: after seeing 180 as the lowest
        // price, Choose stays away until the score reaches 180.
        staffWanted_ = cheapestSeen_;
        Tap(input, close->at);
    }
}

// The order of the tests is the priority, and the first that fits wins.
Autoplay::Goal Autoplay::Choose(const CafeSight& s) {
    if (!s.groundCash.empty()) return {"pick up the ground cash", Nearest(s.player, s.groundCash), kOnPad};
    for (const SeenPad& pad : s.pads)
        if (pad.tutorial) return {"buy the tutorial computer", pad.at, kOnPad};
    // Once on its way to buy, it goes on until the pad is paid for or the
    // panel opens: a purchase is worth more than one customer's play time.
    if (committed_) {
        // The pad is found again by its place, within 0.1 m, as the sight is refreshed each frame.
        // Any score above zero keeps the walk going, even if it has dropped below the price.
        for (const SeenPad& pad : s.pads)
            if (FloorDistance(pad.at, *committed_) < 0.1f && s.score > 0)
                return {pad.land ? "buy land" : "buy a computer", pad.at, kOnPad};
        if (s.upgradeArea && FloorDistance(*s.upgradeArea, *committed_) < 0.1f && s.score >= staffWanted_)
            return {"go to the upgrade area", s.upgradeArea, 0.3f};
        // The target is gone or out of reach, so the choice starts afresh below.
        committed_.reset();
    }
    // Helpers start the play times once there are any; the player's time
    // goes to the money then.
    if (offPile_ && s.pile && FloorDistance(s.player, *s.pile) > kPileLeft) offPile_ = false;
    const bool pileWaits = s.pileShown > 0 && s.pile && !offPile_;
    // aim_ still holds the previous frame's goal here, so collecting, once begun, is not
    // interrupted by a customer waiting to start.
    if (pileWaits && (s.helpers > 0 || aim_ == "collect the cash pile"))
        return {"collect the cash pile", s.pile, 0.5f};
    if (!s.customersToStart.empty() && s.helpers == 0)
        return {"start a customer's play time", Nearest(s.player, s.customersToStart), kAtCustomer};
    if (s.customersWithCash > 0 && !s.cashierAtDesk && s.desk) return {"serve at the desk", s.desk, 0.5f};
    if (pileWaits) return {"collect the cash pile", s.pile, 0.5f};
    const SeenPad* next = nullptr;
    for (const SeenPad& pad : s.pads)
        if (pad.price > 0 && pad.price <= s.score && (!next || pad.price < next->price)) next = &pad;
    if (next) {
        // Remembered so that the next frames keep to this pad when another becomes cheaper or
        // affordable.
        committed_ = next->at;
        return {next->land ? "buy land" : "buy a computer", next->at, kOnPad};
    }
    if (s.upgradeArea && s.score >= staffWanted_) {
        committed_ = s.upgradeArea;
        return {"go to the upgrade area", s.upgradeArea, 0.3f};
    }
    // Heads for the same spot as waiting does; walking there takes the player off the pile, which
    // makes it eligible again beyond 2.5 m.
    if (offPile_ && s.desk) return {"step off the cash pile", s.desk, 0.5f};
    if (s.desk) return {"wait at the desk", s.desk, 0.5f};
    return {"stand", std::nullopt, 0.5f};
}

void Autoplay::BeforeFrame(InputService& input) {
    if (tapping_) {
        // Press and release fall in separate frames, so the game steps once with the pointer down.
        if (!tapDown_) {
            input.PointerDown(*tapping_);
            tapDown_ = true;
        } else {
            input.PointerUp();
            tapping_.reset();
        }
        return;
    }
    sight_.LookAgain(world_, tagged_, panel_);
    const CafeSight& s = sight_;
    if (!s.seen) return;
    if (s.panelOpen) {
        // The walk ends once a panel opens; a kept target would pull the player back after
        // closing.
        committed_.reset();
        UsePanel(input, s);
        return;
    }
    if (sawUpgradePage_) {
        sawUpgradePage_ = false;
        // Prices are gathered anew on each visit, while staffWanted_ keeps the last result.
        cheapestSeen_ = INT_MAX;
    }
    const Goal goal = Choose(s);
    aim_ = goal.aim;
    const double now = world_.clock().time;
    if (goal.aim == "collect the cash pile" && goal.at && FloorDistance(s.player, *goal.at) <= kPileLeft) {
        // A negative value means the timer is not running. Started at 10.0, it trips just after
        // 13.0, and the next Choose then leaves the pile out.
        if (onPileSince_ < 0) onPileSince_ = now;
        if (now - onPileSince_ > kPileStay) {
            offPile_ = true;
            onPileSince_ = -1;
        }
    } else if (goal.aim != "collect the cash pile") {
        onPileSince_ = -1;
    }
    walker_.Steer(input, s.player, goal.at, goal.near);
}

}  // namespace lc
