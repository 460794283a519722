#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace lc {

namespace {
constexpr std::size_t kReservedPairs = 512;
}

ContactTracker::ContactTracker() {
    previous_.reserve(kReservedPairs);
    current_.reserve(kReservedPairs);
    events_.reserve(kReservedPairs);
}

std::uint64_t ContactTracker::KeyOf(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

void ContactTracker::BeginStep() { current_.clear(); }

void ContactTracker::Touching(std::uint32_t serialA, Collider& a, std::uint32_t serialB, Collider& b) {
    if (serialA < serialB)
        current_.push_back({KeyOf(serialA, serialB), &a, &b});
    else
        current_.push_back({KeyOf(serialA, serialB), &b, &a});
}

void ContactTracker::EndStep() {
    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    // The broadphase reports a pair once; this only guards against a caller that does not.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            events_.push_back({Phase::Exit, previous_[i].a, previous_[i].b});
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            events_.push_back({Phase::Enter, current_[j].a, current_[j].b});
            ++j;
        } else {
            events_.push_back({Phase::Stay, current_[j].a, current_[j].b});
            ++i;
            ++j;
        }
    }
    previous_.swap(current_);
}

void ContactTracker::Forget(std::uint32_t serial, std::vector<Collider*>& partners) {
    auto gone = [&](const Pair& p) {
        const auto lo = static_cast<std::uint32_t>(p.key >> 32);
        const auto hi = static_cast<std::uint32_t>(p.key);
        if (lo == serial) partners.push_back(p.b);
        else if (hi == serial) partners.push_back(p.a);
        else return false;
        return true;
    };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
}

bool ContactTracker::WasTouching(std::uint32_t serialA, std::uint32_t serialB) const {
    const std::uint64_t key = KeyOf(serialA, serialB);
    return std::binary_search(previous_.begin(), previous_.end(), Pair{key, nullptr, nullptr},
                              [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

}  // namespace lc
