#pragma once
// One line for each purchase and each prompt of a headless run, so that a
// long run shows where it is: "3:07 bought Computer 2 for 150, score 40".
#include <ostream>
#include <string>

#include "state/GameEvents.h"

namespace lc {

class World;

class ProgressLines {
public:
    ProgressLines(World& world, std::ostream& out) : world_(world), out_(out) {}
    // Listens to the World's game events from now on.
    void Listen();

    // Game seconds as m:ss (whole seconds, rounded down).
    static std::string GameTime(double seconds);
    // The line for `event` at `seconds` with `score`; empty for the events
    // that get no line.
    static std::string Line(const GameEvent& event, double seconds, int score);

private:
    World& world_;
    std::ostream& out_;
};

}  // namespace lc
