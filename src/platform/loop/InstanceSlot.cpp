/*
 * Looks up the World serials that InstanceSlot compares, with 0 standing for no current World.
 */
#include "platform/loop/InstanceSlot.h"

#include "platform/loop/World.h"

namespace lc::detail {

std::uint64_t CurrentWorldSerial() {
    const World* current = World::Current();
    return current == nullptr ? 0 : current->serial();
}

std::uint64_t WorldSerialOf(const Component& c) { return c.world().serial(); }

}  // namespace lc::detail
