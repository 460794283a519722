#pragma once
// A store that lives as long as its World: tests and headless runs.
#include <functional>
#include <map>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/RecentEntries.h"

namespace lc {

class MemoryPrefStore final : public PrefStore {
public:
    int GetInt(std::string_view key) const override;
    std::vector<std::pair<std::string, int>> All() const override;

private:
    void Write(std::string_view key, int value) override;

    using Values = std::map<std::string, int, std::less<>>;
    Values values_;
    RecentEntries<Values> recent_;
};

}  // namespace lc
