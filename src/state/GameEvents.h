#pragma once
// What happens in the cafe, told by the game code at the moment it happens:
// a purchase with its price, a prompt, a payment with its amount, the cash
// pile collected, and every other move of the score. Progress lines, the
// timeline and the invariant checks listen; the game itself never does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lc {

struct GameEvent {
    enum class Kind {
        Purchase,           // amount: the price
        Prompt,             // a one-time tutorial prompt shown
        Payment,            // amount: what the customer pays
        CashPileCollected,  // amount: the pile's worth
        ScoreChange,        // any other write of the score: a drain step, ground cash, the count-up's end
    };
    Kind kind = Kind::ScoreChange;
    std::string what;     // "Computer 3", "Land 1", "Cashier", "FirstCustomer", ...
    int amount = 0;
    int scoreChange = 0;  // what this event does to the saved score, at once
};

class Component;

class GameEvents {
public:
    static std::unique_ptr<GameEvents> CreateDefault() { return std::make_unique<GameEvents>(); }
    // The sink of the World `poster` lives in.
    static GameEvents& Of(const Component& poster);

    // The game's posting calls, one line at each place where it happens,
    // right after the saved score is written when it changes.
    void Purchase(std::string what, int price, int scoreChange);
    void Prompt(std::string what);
    void Payment(int amount, int scoreChange);
    void CashPileCollected(int worth);
    void ScoreChange(std::string what, int scoreChange);

    void Post(GameEvent event);
    // Every event posted from now on goes to `listener`, in order.
    void Listen(std::function<void(const GameEvent&)> listener);

private:
    std::vector<std::function<void(const GameEvent&)>> listeners_;
};

}  // namespace lc
