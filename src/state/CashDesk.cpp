/*
 * Empties the shared desk slot when the desk it names goes.
 */
#include "state/CashDesk.h"

namespace lc {

InstanceSlot<CashDesk> CashDesk::current;

CashDesk::~CashDesk() {
    if (current == this) current = nullptr;
}

}  // namespace lc
