/*
 * Adds up the score changes that events announce between two checks and compares the sum with how
 * far the stored score moved. Heard collects and Check compares, then starts a new tally, so an
 * event must be heard before the check that sees its change in the store.
 */
#include "app/check/ScoreMovesByNamedAmounts.h"

#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "state/SaveKeys.h"

namespace lc {

namespace {

std::string Signed(long long v) { return (v >= 0 ? "+" : "") + std::to_string(v); }

std::string Describe(const GameEvent& e) {
    switch (e.kind) {
        case GameEvent::Kind::Purchase: return "purchase of " + e.what;
        case GameEvent::Kind::Prompt: return "prompt " + e.what;
        case GameEvent::Kind::Payment: return "payment of " + std::to_string(e.amount);
        case GameEvent::Kind::CashPileCollected: return "cash pile of " + std::to_string(e.amount);
        case GameEvent::Kind::ScoreChange: return e.what;
    }
    return {};
}

}  // namespace

void ScoreMovesByNamedAmounts::Heard(const GameEvent& event) {
    if (event.scoreChange == 0) return;
    named_ += event.scoreChange;
    told_.push_back(Describe(event) + " " + Signed(event.scoreChange));
}

std::optional<RuleBreach> ScoreMovesByNamedAmounts::Check(World& world) {
    const int now = world.services().Get<PrefStore>().GetInt(keys::Score);
    std::optional<RuleBreach> breach;
    // Widened before subtracting, since the difference of two ints may not fit in an int. From 100
    // to 250 with +150 named passes; with +170 named it is a breach.
    if (last_ && static_cast<long long>(now) - *last_ != named_) {
        std::string what = "the score went from " + std::to_string(*last_) + " to " + std::to_string(now) + " (" +
                           Signed(static_cast<long long>(now) - *last_) + ") but the game named " + Signed(named_);
        for (const std::string& t : told_) what += "; " + t;
        breach = RuleBreach{what, {}};
    }
    last_ = now;
    // Cleared on the first call too, so amounts named before the baseline never count.
    named_ = 0;
    told_.clear();
    return breach;
}

}  // namespace lc
