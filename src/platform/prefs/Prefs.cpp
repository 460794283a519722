/*
 * Forwards each read and write to the current World's PrefStore, looked up anew at every call;
 * without a World the call throws std::logic_error.
 */
#include "platform/prefs/Prefs.h"

#include <stdexcept>

#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"

namespace lc {

namespace {
PrefStore& CurrentStore() {
    World* world = World::Current();
    if (world == nullptr) throw std::logic_error("Prefs used while no World exists");
    return world->services().Get<PrefStore>();
}
}  // namespace

int Prefs::GetInt(std::string_view key) { return CurrentStore().GetInt(key); }
void Prefs::SetInt(std::string_view key, int value) { CurrentStore().SetInt(key, value); }

}  // namespace lc
