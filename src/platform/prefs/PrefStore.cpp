/*
 * Makes the default store an empty in-memory one the caller owns.
 */
#include "platform/prefs/PrefStore.h"

#include "platform/prefs/MemoryPrefStore.h"

namespace lc {

std::unique_ptr<PrefStore> PrefStore::CreateDefault() { return std::make_unique<MemoryPrefStore>(); }

}  // namespace lc
