#pragma once
// Random numbers of one World from a seed: the same seed gives the same
// numbers on every machine (no standard distributions, whose results differ
// between libraries).
#include <cstdint>
#include <memory>

namespace lc {

class RandomService {
public:
    static constexpr std::uint64_t kDefaultSeed = 1;
    static std::unique_ptr<RandomService> CreateDefault() { return std::make_unique<RandomService>(kDefaultSeed); }

    explicit RandomService(std::uint64_t seed) { Seed(seed); }
    void Seed(std::uint64_t seed);
    // An integer from minInclusive to maxExclusive - 1; minInclusive when the
    // range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float from minInclusive to maxInclusive.
    float Range(float minInclusive, float maxInclusive);
    std::uint64_t Next();

private:
    std::uint64_t state_[4] = {};
};

// The current World's random numbers, as the game draws them.
struct Random {
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
};

}  // namespace lc
