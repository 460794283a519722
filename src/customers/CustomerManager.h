#pragma once
// Brings customers into the cafe and holds the places and records they share:
// the entrance, the waiting and exit spots, the one waiting customer, the pay
// slots and the count of customers who have not paid yet.
//
// Every 1, 2 or 3 whole seconds it tries to let one customer in at the
// entrance: only once the first-run stage is done, only while the desk can
// take one more paying customer (or the automatic cashier is bought), and
// never while a customer already waits for a seat.
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "platform/routine/Routine.h"
#include "state/CustomerArrivals.h"

namespace lc {

template <class T>
class Fields;
class CustomerNavmesh;
class CashCollectFromCustomer;

class CustomerManager : public CustomerArrivals {
public:
    static InstanceSlot<CustomerManager> instance;
    static void Describe(Fields<CustomerManager>& f);

    std::vector<Ref<GameObject>> customers;  // templates
    Ref<GameObject> parentObj;
    Ref<GameObject> startCustomerPos;
    Ref<GameObject> endCustomerPos;
    Ref<GameObject> customerCashierTablePos;
    Ref<GameObject> customerDestroyPos;
    Ref<CustomerNavmesh> WaitingCustomer;
    std::vector<Ref<GameObject>> cashCollectPositions;
    // Customers let in whose cash has not been taken yet.
    int CustomerQueForCash = 0;

    CustomerManager() = default;
    CustomerManager(const CustomerManager&) = default;
    ~CustomerManager() override;

    void Awake() override;
    void Start() override;

    // The arrival chain: a wait of 1 to 3 whole seconds, one attempt, and
    // again, for as long as the manager exists.
    Routine GenerateCustomerRandom();
    void GenerateCustomer() override;
    // One more arrival chain beside the one started with the cafe.
    void StartGenerate();

    // Pay slot j's claim flag; nullptr (logged) when the scene lacks it.
    CashCollectFromCustomer* PaySlot(int j) const;

    // The pay slots, who stands on each (GameManager.cashCollectCustomers)
    // and the unpaid count are written here only.
    // A customer let in counts as unpaid until its cash is taken or it leaves.
    void CountUnpaid() { ++CustomerQueForCash; }
    void CountPaid() { --CustomerQueForCash; }
    // The lowest free pay slot, claimed for `customer`; -1 with every slot claimed.
    int ClaimPaySlot(GameObject& customer);
    // Slot j is free again, and forgets `customer` unless a new claimant
    // holds it already.
    void FreePaySlot(int j, const GameObject& customer);
    // Whether `customer` is the one the desk has on slot j.
    bool OnPaySlot(int j, const GameObject& customer) const;

    void CashierServesEveryoneWaiting() override;

private:
    bool MayLetSomeoneIn() const;
    void LetCustomerIn();
};

}  // namespace lc
