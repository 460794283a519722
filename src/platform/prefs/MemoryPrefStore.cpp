/*
 * Holds the values in a sorted map, where a write replaces an existing entry's value in place.
 */
#include "platform/prefs/MemoryPrefStore.h"

namespace lc {

int MemoryPrefStore::GetInt(std::string_view key) const {
    const Values::value_type* entry = recent_.Find(values_, key);
    return entry ? entry->second : 0;
}

void MemoryPrefStore::Write(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

// The map's own order is the byte order that callers are promised.
std::vector<std::pair<std::string, int>> MemoryPrefStore::All() const { return {values_.begin(), values_.end()}; }

}  // namespace lc
