#pragma once
// The customers' arrivals and the desk as the cafe's purchases see them. It
// is declared down here so that the upgrade panel and the tutorial need not
// know the customers' classes, which sit above them; the arrivals manager,
// who keeps the pay slots, is the one implementation.
#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"

namespace lc {

class CustomerArrivals : public Component {
public:
    static InstanceSlot<CustomerArrivals> current;

    ~CustomerArrivals() override;

    // The cashier just bought takes the cash of every customer standing at,
    // or walking to, a pay slot.
    virtual void CashierServesEveryoneWaiting() = 0;
    // One attempt to let a customer in.
    virtual void GenerateCustomer() = 0;
};

}  // namespace lc
