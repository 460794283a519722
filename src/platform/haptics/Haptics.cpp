/*
 * Forwards the static pulse call to the current World's Haptics service.
 */
#include "platform/haptics/Haptics.h"

#include "platform/loop/World.h"

namespace lc {

void Haptic::Pulse(int milliseconds) { World::Current()->services().Get<Haptics>().Pulse(milliseconds); }

}  // namespace lc
