#pragma once
// One pay slot at the cashier desk.
#include "platform/scene/Component.h"
#include "platform/sceneio/Registry.h"

namespace lc {

class CashCollectFromCustomer : public Component {
public:
    static void Describe(Fields<CashCollectFromCustomer>& f) {
        f.field("isPositionOccupied", &CashCollectFromCustomer::isPositionOccupied);
    }

    // Claimed by a customer whose cash has not been taken yet.
    bool isPositionOccupied = false;
};

}  // namespace lc
