#pragma once
// The saved progress of the game: integers under case-sensitive string keys.
// A key never written reads 0, so a cleared store is a first start.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lc {

class PrefStore {
public:
    // The in-memory backend: what tests and headless runs start with.
    static std::unique_ptr<PrefStore> CreateDefault();
    virtual ~PrefStore() = default;

    virtual int GetInt(std::string_view key) const = 0;
    // Stored at once: the game never asks for a flush.
    virtual void SetInt(std::string_view key, int value) = 0;
    // Every stored key with its value, sorted by key (byte order).
    virtual std::vector<std::pair<std::string, int>> All() const = 0;
};

}  // namespace lc
