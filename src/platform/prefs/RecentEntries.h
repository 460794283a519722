#pragma once
// The entries of the keys read last, found again by a look at one slot and a
// comparison of the key instead of a walk down the map: the game reads a few
// keys many times a frame (the score, for every customer). An entry of a
// std::map stays put while the map grows, and the stores never erase one, so
// a kept entry stays good; a key found missing stays missing while the map
// keeps its size. A copy of a store starts with nothing kept.
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace lc {

template <class Map>
class RecentEntries {
public:
    using Entry = typename Map::value_type;

    RecentEntries() = default;
    RecentEntries(const RecentEntries&) {}
    RecentEntries& operator=(const RecentEntries&) {
        slots_.fill(Slot{});
        return *this;
    }

    // The entry of `key` in `map`, or nullptr when it holds none.
    const Entry* Find(const Map& map, std::string_view key) const {
        Slot& slot = slots_[SlotOf(key)];
        if (slot.entry && slot.entry->first == key) return slot.entry;
        if (slot.Missing(key, map.size())) return nullptr;
        auto it = map.find(key);
        if (it == map.end()) {
            slot.NoteMissing(key, map.size());
            return nullptr;
        }
        slot.entry = &*it;
        return slot.entry;
    }

private:
    static constexpr std::size_t kSlots = 32;
    // Longer keys are never kept as missing (the game's are shorter).
    static constexpr std::size_t kLongestMissing = 31;

    struct Slot {
        const Entry* entry = nullptr;
        std::size_t missingAtSize = 0;
        unsigned char missingLength = 0;  // 0: nothing kept as missing
        std::array<char, kLongestMissing> missing{};

        bool Missing(std::string_view key, std::size_t mapSize) const {
            return missingLength != 0 && missingLength == key.size() && missingAtSize == mapSize &&
                   std::memcmp(missing.data(), key.data(), key.size()) == 0;
        }
        void NoteMissing(std::string_view key, std::size_t mapSize) {
            if (key.empty() || key.size() > kLongestMissing) return;
            std::memcpy(missing.data(), key.data(), key.size());
            missingLength = static_cast<unsigned char>(key.size());
            missingAtSize = mapSize;
        }
    };

    // Keys that differ only in a counter ("ComputerPrice1", "ComputerPrice2")
    // differ in their last letter.
    static std::size_t SlotOf(std::string_view key) {
        if (key.empty()) return 0;
        const auto at = [&key](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
        return (key.size() * 7 + at(0) * 3 + at(key.size() / 2) * 5 + at(key.size() - 1)) % kSlots;
    }

    mutable std::array<Slot, kSlots> slots_{};
};

}  // namespace lc
