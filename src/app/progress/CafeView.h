#pragma once
// The cafe at one moment as a person watching the screen would count it:
// the score, the customers inside, the seats taken, the customers holding
// out their cash, and how many purchases the saved progress records.
#include <functional>

namespace lc {

class World;
class GameObject;

struct CafeView {
    int score = 0;
    int customers = 0;     // in the cafe, from the entrance to the exit
    int seatsBusy = 0;     // seats reserved by a customer
    int waitingToPay = 0;  // customers showing their cash bundle
    int purchases = 0;     // tutorial computer, computers, land, cashier, helpers, speed levels

    static CafeView Read(World& world);
    // Every live object of the scene, parents first.
    static void EachObject(World& world, const std::function<void(GameObject&)>& visit);
};

}  // namespace lc
