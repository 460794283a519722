#pragma once
// The cafe's money: the saved "Score", the score label that shows it and the
// event each move of it posts. It is the only writer of the score, so the
// label always follows the save, and a hand-edited save near the 32-bit
// limit stops at the limit instead of wrapping round to a debt.
#include <memory>
#include <string>

#include "state/GameEvents.h"

namespace lc {

class Component;

// Why the money moved, as the game's events tell it.
struct MoneyReason {
    GameEvent::Kind kind = GameEvent::Kind::ScoreChange;
    std::string what;

    static MoneyReason Purchase(std::string what) { return {GameEvent::Kind::Purchase, std::move(what)}; }
    static MoneyReason Payment() { return {GameEvent::Kind::Payment, ""}; }
    static MoneyReason Change(std::string what) { return {GameEvent::Kind::ScoreChange, std::move(what)}; }
};

class Money {
public:
    static std::unique_ptr<Money> CreateDefault() { return std::make_unique<Money>(); }
    // The money of the World `caller` lives in.
    static Money& Of(const Component& caller);

    int Score() const;
    // Adds `amount` (not negative) and returns what was added: less than
    // asked only at the top of the range.
    int Earn(const Component& poster, int amount, const MoneyReason& reason);
    // Pays `price` in full, or nothing (false) when the score is short.
    bool Spend(const Component& poster, int price, const MoneyReason& reason);
    // Pays as much of `amount` as the score holds, never going below 0, and
    // returns what was paid.
    int SpendUpTo(const Component& poster, int amount, const MoneyReason& reason);
    // A new game's first stage starts from nothing; no event, as nothing was
    // earned or spent.
    void StartOver();

    // Cash already counted up on the label and not saved yet: the label shows
    // the score plus this while a collected pile counts up.
    void CountOnLabel(int delta);
    // What the label shows: the score plus any cash counting up.
    int OnLabel() const;
    void ShowOnLabel() const;

private:
    void Write(const Component& poster, int from, int to, int amount, const MoneyReason& reason);

    int countingUp_ = 0;
};

}  // namespace lc
