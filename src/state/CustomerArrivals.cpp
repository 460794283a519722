/*
 * Empties the shared arrivals slot when the object it names goes.
 */
#include "state/CustomerArrivals.h"

namespace lc {

InstanceSlot<CustomerArrivals> CustomerArrivals::current;

CustomerArrivals::~CustomerArrivals() {
    if (current == this) current = nullptr;
}

}  // namespace lc
