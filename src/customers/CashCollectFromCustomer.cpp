/*
 * Registers the pay slot component and exposes its claim flag to the scene's fields by name.
 */
#include "customers/CashCollectFromCustomer.h"

#include "platform/sceneio/Registry.h"

namespace lc {

void CashCollectFromCustomer::Describe(Fields<CashCollectFromCustomer>& f) {
    f.field("isPositionOccupied", &CashCollectFromCustomer::isPositionOccupied);
}

LC_REGISTER_COMPONENT(CashCollectFromCustomer)

}  // namespace lc
