#include "platform/prefs/MemoryPrefStore.h"

namespace lc {

int MemoryPrefStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryPrefStore::SetInt(const std::string& key, int value) { values_.insert_or_assign(key, value); }

std::vector<std::pair<std::string, int>> MemoryPrefStore::All() const { return {values_.begin(), values_.end()}; }

}  // namespace lc
