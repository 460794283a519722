#pragma once
// One customer of the cafe, from the entrance to a seat, to the desk and out
// again. Each customer copied from a template carries one, with its own
// path-finding agent, its animation controller (walking at "Blend" 1,
// standing at 0) and a capsule volume it meets doors, the player and the
// exit with. Children: 2 the cash bundle, 3 the timer display, 4 the status
// marker, 5 the start prompt.
#include "platform/loop/InstanceSlot.h"
#include "platform/prefs/KeptPref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "state/SaveKeys.h"

namespace lc {

template <class T>
class Fields;
class Animator;
class NavMeshAgent;
class Computer;
class ComputerManagement;
class CustomerManager;
class PlayStartHelper;

class GameManager;

// Who takes a customer's cash at the desk.
enum class DeskServer {
    // The bundle flies to the desk's money point and on to the counter as a
    // coin; the customer pays as it walks out.
    Player,
    // The automatic cashier, at its own pace: the bundle flies onto the cash
    // pile, whose worth waits there for the player to collect.
    Cashier,
    // The cashier just bought, taking everyone waiting at once.
    CashierJustBought,
};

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
    Ref<ComputerManagement> cm;
    Ref<CustomerManager> custm;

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
    static InstanceSlot<CustomerNavmesh> instance;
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
    Ref<PlayStartHelper> myHelper;
    int helperID = 0;

private:
    // It has already noted that the score passed 500 ("ReachCoinFast").
    bool isOnce = false;
    // The score as its last look found it, read again once the save changed.
    KeptPref score_{keys::Score};
    // Its world's store, taken at its first look: a world's services stay
    // the same for as long as it lives. A copy takes its own.
    struct OwnStore {
        const PrefStore* store = nullptr;
        OwnStore() = default;
        OwnStore(const OwnStore&) {}
        OwnStore& operator=(const OwnStore&) { return *this; }
    } prefs_;

    // What it holds that others wait for, so that a customer that leaves the
    // cafe early (the exit volume on its way) gives it back: its seat until
    // its play time ends, its place in CustomerQueForCash and its pay slot
    // until its cash is taken.
    bool holdsSeat_ = false;
    bool holdsCount_ = false;
    bool holdsPaySlot_ = false;
    // Its play time has ended with every pay slot claimed: it claims the
    // first one that frees.
    bool needsPaySlot_ = false;
    // The player stands frozen for its play start until the fill ends.
    bool holdsPlayer_ = false;
    Ref<GameObject> cashBundle_;
    bool bundleFound_ = false;

public:
    CustomerNavmesh() = default;
    CustomerNavmesh(const CustomerNavmesh&) = default;
    ~CustomerNavmesh() override;

    // First frame: a seat, the waiting spot, or out when the cafe is full.
    void Start() override;
    // Every frame: the fast-play note, the blend copy, the destination and
    // the arrival test.
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // A customer gone in the middle of the player's start gives the player back.
    void OnDestroy() override;

    // Its arrival at the current destination, once per destination.
    void changeAnim();
    // The waiting customer is given seat i (`generate` changes nothing).
    void AssignNewPC(int i, bool generate);
    // Its cash has been taken: out through the exit, paying as it goes when
    // there is no automatic cashier.
    void GetOut();

    // A helper is sent to start its play time.
    void HelperOnTheWay(PlayStartHelper& helper, int id);
    // A helper that reached it starts its play time.
    void HelperStartTimer();
    // The timer display fills; then the play time runs.
    void OnClickStartTimer();
    // The automatic cashier takes its cash at the desk.
    Routine AutoCashier();
    // Its cash is taken at the desk by `server`, once: false when the desk
    // no longer has it on its pay slot (served already, or gone).
    bool ServeAtDesk(DeskServer server);
    // The bundle it carries, found when first asked, so it is still found
    // once it has left the customer's children.
    GameObject* CashBundle();

    // The arrival test of its agent at the destination.
    bool HasArrived() const;
    // The running play time (between the fill's end and its end).
    bool playing() const { return StartTimer; }

private:
    // First frame.
    bool DecideToStay();
    void TakeLowestFreeSeat();
    void WaitForASeat();

    // Arrivals.
    void SetBlend(float value);
    void BlendChange(float from, float to);
    void TurnTo(const GameObject& place);
    void SeatTurnEnd();
    void FirstCustomerPrompt();
    void DeskArrival();
    void TurnAtDesk(void (CustomerNavmesh::*then)());
    void FirstPaymentPrompt();

    // Play time.
    void PlayerStartTimer();
    void PlayerSettled();
    void FillEnded();
    void ReleasePlayer();
    Routine StopTimer();
    void MakeBodiless();
    void RestoreBody();
    void SetMarkerColour(const Color& colour);

    // Pay slots and the cash pile.
    void ClaimPaySlot();
    void ReleaseSeat();
    void HandSeatToWaitingCustomer();
    void SendCashToPile();
    void HandCashToCounter(const GameManager& game, GameObject& bundle);
    void StackCashOnPile(GameManager& game, GameObject* bundle, GameObject& pile, int worth, bool atOnce);
    static void PayIntoPile(GameManager& game, int place, int worth);
    void WalkOutPayment();

    // Leaving through the exit volume.
    void GiveBackWhatItHolds();
    void RemoveAtExit();
    void OpenDoor(GameObject& door);
    void CloseDoor(GameObject& door);

    GameObject* Child(std::size_t index, const char* role) const;
};

}  // namespace lc
