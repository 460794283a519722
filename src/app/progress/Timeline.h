#pragma once
// The timeline of a run as JSON lines: one for each second of game time
//   {"t":12,"score":340,"customers":4,"seatsBusy":3,"waitingToPay":1,"purchases":2}
// and one for each game event when it happens
//   {"t":12.35,"event":"purchase","what":"Computer 2","price":150}
//   {"t":13.5,"event":"payment","amount":170}
//   {"t":14.02,"event":"prompt","what":"FirstCustomer"}
//   {"t":20.1,"event":"cashPile","amount":510}
// Other moves of the score get no line.
#include <fstream>
#include <string>

#include "state/GameEvents.h"

namespace lc {

class World;

class Timeline {
public:
    // Throws std::runtime_error "<path>: cannot write the timeline".
    Timeline(World& world, const std::string& path);
    // Listens to the World's game events from now on.
    void Listen();
    // After each frame: a line for every whole second of game time it crossed.
    void AfterFrame();
    // Throws std::runtime_error when the file could not be written.
    void Finish();

private:
    void Heard(const GameEvent& event);
    void Check();

    World& world_;
    std::string path_;
    std::ofstream out_;
    long long nextSecond_ = 1;
};

}  // namespace lc
