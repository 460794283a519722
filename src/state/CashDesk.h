#pragma once
// The cashier desk as the cafe's purchases see it. It is declared down here
// so that the upgrade panel need not know the customers' classes, which sit
// above it; the arrivals manager, who keeps the pay slots, is the one
// implementation.
#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"

namespace lc {

class CashDesk : public Component {
public:
    static InstanceSlot<CashDesk> current;

    ~CashDesk() override;

    // The cashier just bought takes the cash of every customer standing at,
    // or walking to, a pay slot.
    virtual void CashierServesEveryoneWaiting() = 0;
};

}  // namespace lc
