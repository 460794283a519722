#pragma once
// One pay slot at the cashier desk.
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class CashCollectFromCustomer : public Component {
public:
    static void Describe(Fields<CashCollectFromCustomer>& f);

    // Claimed by a customer whose cash has not been taken yet.
    bool isPositionOccupied = false;
};

}  // namespace lc
