#pragma once
// Brings customers into the cafe and holds the places and records they share:
// the entrance, the waiting and exit spots, the one waiting customer, the pay
// slots and the count of customers who have not paid yet.
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "platform/sceneio/Registry.h"

namespace lc {

class CustomerNavmesh;

class CustomerManager : public Component {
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
    int CustomerQueForCash = 0;

    CustomerManager() = default;
    CustomerManager(const CustomerManager&) = default;
    ~CustomerManager() override;

    void Awake() override;
};

}  // namespace lc
