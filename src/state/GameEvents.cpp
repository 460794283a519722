/*
 * Turns each posting call into a GameEvent and hands it to the listeners of the poster's World.
 * Kinds without an amount or a score change carry 0 there.
 */
#include "state/GameEvents.h"

#include <utility>

#include "platform/loop/World.h"
#include "platform/scene/Component.h"

namespace lc {

GameEvents& GameEvents::Of(const Component& poster) { return poster.world().services().Get<GameEvents>(); }

void GameEvents::Purchase(std::string what, int price, int scoreChange) {
    Post({GameEvent::Kind::Purchase, std::move(what), price, scoreChange});
}

void GameEvents::Prompt(std::string what) { Post({GameEvent::Kind::Prompt, std::move(what), 0, 0}); }

void GameEvents::Payment(int amount, int scoreChange) {
    Post({GameEvent::Kind::Payment, "", amount, scoreChange});
}

// Walking over the desk before any payment collects nothing: no event.
void GameEvents::CashPileCollected(int worth) {
    // A pile worth 120 posts amount 120 and score change 0.
    if (worth > 0) Post({GameEvent::Kind::CashPileCollected, "", worth, 0});
}

void GameEvents::ScoreChange(std::string what, int scoreChange) {
    Post({GameEvent::Kind::ScoreChange, std::move(what), 0, scoreChange});
}

void GameEvents::Post(GameEvent event) {
    // Listeners run at once, in the order they were added, before the post returns. One must not
    // call Listen from here: growing the list would break this loop.
    for (const auto& listener : listeners_) listener(event);
}

void GameEvents::Listen(std::function<void(const GameEvent&)> listener) { listeners_.push_back(std::move(listener)); }

}  // namespace lc
