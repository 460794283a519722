#pragma once
// The coin that flies from the desk's money point to the score counter when
// the player takes a customer's cash, with its sound. It carries no value of
// its own: the money is earned where the cash is taken.

namespace lc {

class GameManager;

// One coin on its way, from the templates and places the cafe's manager holds.
void LaunchScoreCoin(GameManager& parts);

}  // namespace lc
