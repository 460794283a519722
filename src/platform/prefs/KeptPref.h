#pragma once
// One saved value that a component reads every frame (the score, for every
// customer), kept from its last read until the store changes: a look at the
// store's change count in place of a search for the key.
#include <cstdint>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace lc {

class KeptPref {
public:
    // `key` must outlive the reader: the game's keys are constants.
    explicit KeptPref(std::string_view key) : key_(key) {}

    int Get(const PrefStore& store) {
        const std::uint64_t now = store.changes();
        if (&store != store_ || now != seenChanges_) {
            value_ = store.GetInt(key_);
            store_ = &store;
            seenChanges_ = now;
        }
        return value_;
    }

private:
    std::string_view key_;
    const PrefStore* store_ = nullptr;
    std::uint64_t seenChanges_ = 0;
    int value_ = 0;
};

}  // namespace lc
