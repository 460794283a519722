/*
 * Runs a list of rules against the world and turns the first breach of a frame into a failure that
 * can be printed. Events reach the rules through Listen as they are posted, and AfterFrame then
 * asks each rule for its verdict.
 */
#include "app/check/InvariantChecker.h"

#include <cmath>
#include <cstdio>

#include "app/check/NobodyStandsStill.h"
#include "app/check/OneWaitingCustomer.h"
#include "app/check/SavedProgressMovesForward.h"
#include "app/check/ScoreMovesByNamedAmounts.h"
#include "app/check/SeatsHeldOnce.h"
#include "app/check/UnpaidCountMatchesCash.h"
#include "platform/loop/World.h"

namespace lc {

std::string InvariantFailure::Message() const {
    // Rounding to whole milliseconds comes before the split, so 59.9996 s reads 1:00.000 and not
    // 0:60.000. For 75.5 s the parts of 75500 are 1, 15 and 500, giving 1:15.500. A negative time
    // counts as 0.
    const long long millis = std::llround(std::max(0.0, time) * 1000.0);
    char at[64];
    std::snprintf(at, sizeof at, "%lld:%02lld.%03lld", millis / 60000, millis / 1000 % 60, millis % 1000);
    std::string text = "check failed at frame " + std::to_string(frame) + " (game time " + at + "): " + rule + ": " +
                       breach.what;
    for (const std::string& o : breach.objects) text += "\n  " + o;
    return text;
}

std::vector<std::unique_ptr<InvariantRule>> InvariantChecker::CafeRules() {
    std::vector<std::unique_ptr<InvariantRule>> rules;
    // The order here decides which rule is told when several fail in one frame.
    rules.push_back(std::make_unique<SavedProgressMovesForward>());
    rules.push_back(std::make_unique<ScoreMovesByNamedAmounts>());
    rules.push_back(std::make_unique<SeatsHeldOnce>());
    rules.push_back(std::make_unique<OneWaitingCustomer>());
    rules.push_back(std::make_unique<UnpaidCountMatchesCash>());
    rules.push_back(std::make_unique<NobodyStandsStill>());
    return rules;
}

InvariantChecker::InvariantChecker(World& world, std::vector<std::unique_ptr<InvariantRule>> rules)
    : world_(world), rules_(std::move(rules)) {}

void InvariantChecker::Listen() {
    // The listener holds this checker's address, so the checker must stay in place for as long as
    // events can be posted.
    world_.services().Get<GameEvents>().Listen([this](const GameEvent& e) {
        for (auto& rule : rules_) rule->Heard(e);
    });
}

std::optional<InvariantFailure> InvariantChecker::AfterFrame() {
    // Every rule looks at every frame, so that each keeps its own history
    // whole; the first failure in the list is the one told.
    std::optional<InvariantFailure> first;
    for (auto& rule : rules_) {
        auto breach = rule->Check(world_);
        if (breach && !first)
            first = InvariantFailure{std::string(rule->name()), std::move(*breach), world_.clock().frameCount,
                                     world_.clock().time};
    }
    return first;
}

}  // namespace lc
