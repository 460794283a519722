#pragma once
// One customer of the cafe, from the entrance to a seat, to the desk and out
// again. Each customer copied from a template carries one, with its own
// path-finding agent, its animation controller (walking at "Blend" 1,
// standing at 0) and a capsule volume it meets doors, the player and the
// exit with. Children: 2 the cash bundle, 3 the timer display, 4 the status
// marker, 5 the start prompt.
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;
class Animator;
class NavMeshAgent;
class Computer;
class ComputerManagement;
class CustomerManager;
class Helper;

class CustomerNavmesh : public Component {
public:
    static void Describe(Fields<CustomerNavmesh>& f);

    // Its own agent, taken in its first frame.
    Ref<NavMeshAgent> agent;

private:
    // While set, every frame copies AnimValue into "Blend".
    bool SetAnim = false;
    // The blend value the walk/stand tweens drive.
    float AnimValue = 0.0f;
    // Its own animation controller, taken in its first frame.
    Ref<Animator> PlayerAnimator;
    // Clear while it heads for a new place; set once its arrival there has
    // been handled, so the arrival runs only once per place.
    bool NeedAnimChange = false;

public:
    // Where it heads now: its seat spot, the waiting spot, its pay slot or
    // the exit.
    Ref<GameObject> computerTransform;

private:
    // It holds a seat.
    bool reservedForPC = false;
    // The seat manager and the arrivals manager, taken in its first frame.
    ComputerManagement* cm = nullptr;
    CustomerManager* custm = nullptr;

public:
    // The computer of its seat.
    Ref<Computer> comp;
    // It sits at its seat, so the player or a helper may start its play time.
    bool customerCashierTable = false;
    // Its play time is being started, by the player or a helper.
    bool isPlayerDetectForTimer = false;
    // Which look the template has; nothing in play depends on them.
    bool boy = false;
    bool girl = false;

private:
    // Its play time runs.
    bool StartTimer = false;

public:
    // It stands at the waiting spot until a seat comes free.
    bool isWaiting = false;
    // Its pay slot at the desk.
    int CashWaitingId = 0;
    // The customer that started last; nothing reads it.
    static CustomerNavmesh* instance;
    // Copied from the arrivals manager in its first frame: the desk spot
    // (nothing reads it) and the exit spot.
    Ref<GameObject> customerCashierTablePos;
    Ref<GameObject> customerDestroyPos;
    // Its play time is over: it heads for, or stands at, the desk.
    bool cashCollect = false;
    // It has reached its pay slot.
    bool ReachCashTable = false;
    // Its play time in seconds, which is also what its payment is based on.
    int pcTimer = 0;
    // Cleared in its first frame; nothing reads it.
    bool isDetectOtherCustomer = false;

private:
    // Its first frame decided it stays in the cafe.
    bool DontDestroy = false;

public:
    // Its play time was started by the player rather than by a helper.
    bool isPlayer = false;
    // A helper is on the way to start its play time: that helper and its
    // number.
    bool isHelperAssign = false;
    Ref<Helper> myHelper;
    int helperID = 0;

private:
    // It has already noted that the score passed 500 ("ReachCoinFast").
    bool isOnce = false;

public:
    CustomerNavmesh() = default;
    CustomerNavmesh(const CustomerNavmesh&) = default;
    ~CustomerNavmesh() override;

    // Gives the waiting customer seat `i`, just freed or just bought, and
    // sends it there. `generate` changes nothing.
    void AssignNewPC(int i, bool generate);
    // Its cash has been taken: it walks to the exit, and pays the score on
    // its way out unless the automatic cashier has already taken its money.
    void GetOut();

private:
    // Starts "Blend" at `from` and eases it to `to` over half a second.
    void BlendChange(float from, float to);
    void WalkOutPayment();
};

}  // namespace lc
