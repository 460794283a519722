/*
 * Each earning or payment reads the saved score, works out the new one and hands both to Write,
 * which saves it, posts the event and then refreshes the label. The score is kept in Prefs and
 * read afresh each time; the only state held here is the cash still counting up, which is added
 * for display and never saved.
 */
#include "state/Money.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/log/Assert.h"
#include "platform/loop/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace lc {

namespace {

// Callers add in 64 bits first, so 2147483600 + 100 arrives whole and comes out as 2147483647.
int Saturated(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lo, hi));
}

}  // namespace

Money& Money::Of(const Component& caller) { return caller.world().services().Get<Money>(); }

int Money::Score() const { return Prefs::GetInt(keys::Score); }

int Money::Earn(const Component& poster, int amount, const MoneyReason& reason) {
    LC_ASSERT(amount >= 0, "Money::Earn with a negative amount");
    amount = std::max(amount, 0);
    const int from = Score();
    const int to = Saturated(static_cast<std::int64_t>(from) + amount);
    Write(poster, from, to, to - from, reason);
    return to - from;
}

bool Money::Spend(const Component& poster, int price, const MoneyReason& reason) {
    LC_ASSERT(price >= 0, "Money::Spend with a negative price");
    const int from = Score();
    // A negative price could pass the second test and would raise the score, so it is refused
    // first.
    if (price < 0 || from < price) return false;
    Write(poster, from, from - price, price, reason);
    return true;
}

int Money::SpendUpTo(const Component& poster, int amount, const MoneyReason& reason) {
    const int from = Score();
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // A score of 7 asked for 10 pays 7; a score of -5 pays 0.
    const int paid = std::clamp(amount, 0, std::max(from, 0));
    Write(poster, from, from - paid, paid, reason);
    return paid;
}

void Money::StartOver() {
    Prefs::SetInt(keys::Score, 0);
    ShowOnLabel();
}

// An unchanged score is not written again; the event still tells the step.
void Money::Write(const Component& poster, int from, int to, int amount, const MoneyReason& reason) {
    if (to != from) Prefs::SetInt(keys::Score, to);
    GameEvents& events = GameEvents::Of(poster);
    const int change = to - from;
    // A purchase at 500 posts amount 500 and change -500; the default case passes on the change
    // alone.
    switch (reason.kind) {
        case GameEvent::Kind::Purchase: events.Purchase(reason.what, amount, change); break;
        case GameEvent::Kind::Payment: events.Payment(amount, change); break;
        default: events.ScoreChange(reason.what, change); break;
    }
    ShowOnLabel();
}

// The label itself stays as it is until the next ShowOnLabel.
void Money::CountOnLabel(int delta) { countingUp_ += delta; }

int Money::OnLabel() const { return Saturated(static_cast<std::int64_t>(Score()) + countingUp_); }

void Money::ShowOnLabel() const {
    if (GameManager* gm = GameManager::instance)
        if (TextLabel* label = gm->score.get()) label->SetText(OnLabel());
}

}  // namespace lc
