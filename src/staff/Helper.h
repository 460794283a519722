#pragma once
// One bought helper: walks to a seated customer, starts their play time and
// walks back to its post. This holds what the helper, its roster and the
// customers share about it.
#include "platform/loop/InstanceSlot.h"
#include "customers/PlayStartHelper.h"

namespace lc {

template <class T>
class Fields;

class NavMeshAgent;
class CustomerNavmesh;

class Helper : public PlayStartHelper {
public:
    // The most recently started helper; nothing reads it.
    static InstanceSlot<Helper> instance;
    static void Describe(Fields<Helper>& f);

    Ref<NavMeshAgent> agent;  // its own agent, fetched at start
    // Where it is heading: the seat spot it was sent to, itself while it
    // stands at a customer, or its post. Empty until first sent out.
    Ref<GameObject> computerTransform;
    Ref<GameObject> helperTrasformPosition;  // its post
    bool isHelperDetectTimer = false;
    Ref<CustomerNavmesh> customer;  // the customer it was last sent to
    bool busy = false;
    bool isHelperStartTimer = false;
    // Distinct and non-zero: a customer no helper was sent to holds 0.
    int helperID = 0;
    bool Starting = false;  // set when first sent out, never cleared

    Helper() = default;
    Helper(const Helper&) = default;
    ~Helper() override;

    void Start() override;
    // Shown once bought: walking if it has somewhere to go, else idle.
    void OnEnable() override;
    // Follows its destination, turns back to its post once the customer's
    // play time has been started, and stands idle when it arrives.
    void Update() override;
    // Reaching the customer it was sent to starts that customer's play time.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // Off to start the play time of `c`, who sits at `spot`: the helper is
    // busy until that start is done or the player takes it over.
    void SendTo(CustomerNavmesh& c, GameObject& spot);

    // A helper's start that the player took over frees the helper, unless
    // its own start already runs.
    void PlayStartTakenByPlayer() override;
    void PlayStartDone() override;

private:
    void Play(const char* state);
    void FollowDestination();
    void TurnBackWhenStarted();
    void IdleOnArrival();
    void StartCustomerTimer(Collider& other);
};

}  // namespace lc
