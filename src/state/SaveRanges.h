#pragma once
// The values each saved key can hold in a cafe the game itself built. A
// count or price below zero, a flag other than 0 or 1, a stage or speed
// level past the last one never comes from play: only a hand-edited or
// damaged save holds it. Counts and prices have no fixed top here: how many
// pads there are, and what each costs, is the scene's to say, and the
// restore already names a count beyond its scene.
#include <limits>
#include <span>
#include <string_view>

namespace lc {

struct SaneRange {
    std::string_view key;
    int lowest = 0;
    int highest = std::numeric_limits<int>::max();
};

// One entry a key the game reads; "Score" takes any integer and has none.
std::span<const SaneRange> SaveRanges();

}  // namespace lc
