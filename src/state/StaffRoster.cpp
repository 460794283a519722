/*
 * Empties the shared slot when its roster is destroyed, sparing a successor's entry.
 */
#include "state/StaffRoster.h"

namespace lc {

InstanceSlot<StaffRoster> StaffRoster::current;

StaffRoster::~StaffRoster() {
    if (current == this) current = nullptr;
}

}  // namespace lc
