/*
 * Draws random ints and floats from a four-word state. Seed fills it, Next advances it, and both
 * Range functions of the service draw from Next, so the same seed and order of calls give the same
 * results. Random's functions need a current World.
 */
#include "platform/random/RandomService.h"

#include "platform/loop/World.h"

namespace lc {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomService::Seed(std::uint64_t seed) {
    // SplitMix advances seed through its reference, so each word comes out different.
    for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t RandomService::Next() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int RandomService::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since INT_MIN to INT_MAX would overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // For a span of 10, limit is UINT64_MAX - 5, a multiple of 10; draws from there up are
    // repeated.
    do r = Next();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float RandomService::Range(float minInclusive, float maxInclusive) {
    // 53 bits fit a double exactly, and unit can reach both 0 and 1.
    const double unit = static_cast<double>(Next() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

int Random::Range(int minInclusive, int maxExclusive) {
    return World::Current()->services().Get<RandomService>().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return World::Current()->services().Get<RandomService>().Range(minInclusive, maxInclusive);
}

}  // namespace lc
