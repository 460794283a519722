/*
 * Turns the pairs reported in a step into Enter, Stay and Exit events by merging them with the
 * previous step's pairs, both sorted by key. Touching fills current_ between BeginStep and
 * EndStep; EndStep then leaves the sorted list in previous_, which RepeatStep replays and
 * WasTouching searches.
 */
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
    lastReported_.reserve(kReservedPairs);
}

void ContactTracker::BeginStep() { current_.clear(); }

// The pairs come in the broadphase's order, which stays the same from step
// to step while nothing moves: the same pairs in the same order as last time
// are last time's contacts, every one continuing, and need no sort.
bool ContactTracker::SameAsLastReport() const {
    // After Forget, previous_ may lack pairs that lastReported_ still names, so equal keys would
    // no longer prove that replaying previous_ is right.
    if (!lastReportedValid_ || current_.size() != lastReported_.size()) return false;
    for (std::size_t i = 0; i < current_.size(); ++i)
        if (current_[i].key != lastReported_[i]) return false;
    return true;
}

void ContactTracker::RepeatStep() {
    events_.clear();
    for (const Pair& p : previous_) events_.push_back({Phase::Stay, p.a, p.b});
}

void ContactTracker::EndStep() {
    if (SameAsLastReport()) {
        RepeatStep();
        return;
    }
    events_.clear();
    lastReported_.clear();
    // Copied before the sort, because the next step's pairs are compared in the order they were
    // reported.
    for (const Pair& p : current_) lastReported_.push_back(p.key);
    lastReportedValid_ = true;
    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    // The broadphase reports a pair once; this only guards against a caller that does not.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // With previous keys 3, 5 and current keys 5, 9 this gives Exit 3, Stay 5, Enter 9.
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
        // The high half is the lower serial, which belongs to p.a. Serials 7 and 2 make 2 high and
        // 7 low, so forgetting 7 appends p.a.
        const auto lo = static_cast<std::uint32_t>(p.key >> 32);
        const auto hi = static_cast<std::uint32_t>(p.key);
        if (lo == serial) partners.push_back(p.b);
        else if (hi == serial) partners.push_back(p.a);
        else return false;
        return true;
    };
    // remove_if keeps the remaining order, so previous_ stays sorted for the merge and the binary
    // search. The dropped pairs get no Exit event here; the caller has the partners instead.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
    lastReportedValid_ = false;
}

bool ContactTracker::WasTouching(std::uint32_t serialA, std::uint32_t serialB) const {
    const std::uint64_t key = KeyOf(serialA, serialB);
    return std::binary_search(previous_.begin(), previous_.end(), Pair{key, nullptr, nullptr},
                              [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

}  // namespace lc
