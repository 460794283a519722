#pragma once
// The entries of the keys read last, found again by a look at one slot and a
// comparison of the key instead of a walk down the map: the game reads a few
// keys many times a frame (the score, for every customer). An entry of a
// std::map stays put while the map grows, and the stores never erase one, so
// a kept entry stays good; a copy of a store starts with nothing kept.
#include <array>
#include <cstddef>
#include <string_view>

namespace lc {

template <class Map>
class RecentEntries {
public:
    using Entry = typename Map::value_type;

    RecentEntries() = default;
    RecentEntries(const RecentEntries&) {}
    RecentEntries& operator=(const RecentEntries&) {
        slots_.fill(nullptr);
        return *this;
    }

    // The entry of `key` in `map`, or nullptr when it holds none.
    const Entry* Find(const Map& map, std::string_view key) const {
        const Entry*& slot = slots_[SlotOf(key)];
        if (slot && slot->first == key) return slot;
        auto it = map.find(key);
        if (it == map.end()) return nullptr;
        slot = &*it;
        return slot;
    }

private:
    static constexpr std::size_t kSlots = 32;

    // Keys that differ only in a counter ("ComputerPrice1", "ComputerPrice2")
    // differ in their last letter.
    static std::size_t SlotOf(std::string_view key) {
        if (key.empty()) return 0;
        const auto at = [&key](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
        return (key.size() * 7 + at(0) * 3 + at(key.size() / 2) * 5 + at(key.size() - 1)) % kSlots;
    }

    mutable std::array<const Entry*, kSlots> slots_{};
};

}  // namespace lc
