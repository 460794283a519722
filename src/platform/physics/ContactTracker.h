#pragma once
// Which pairs of colliders touch, from one physics step to the next, and the
// begin / continue / end events that follow from it. The lists keep their
// capacity, so a steady step allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lc {

class Collider;

class ContactTracker {
public:
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Collider* a;
        Collider* b;
    };

    ContactTracker();

    // Between BeginStep and EndStep, every pair that touches in this step.
    // `serial` numbers each collider for as long as the physics knows it.
    void BeginStep();
    // Inline: called for every touching pair every step.
    void Touching(std::uint32_t serialA, Collider& a, std::uint32_t serialB, Collider& b) {
        if (serialA < serialB)
            current_.push_back({KeyOf(serialA, serialB), &a, &b});
        else
            current_.push_back({KeyOf(serialA, serialB), &b, &a});
    }
    // Compares this step with the last one and fills events().
    void EndStep();
    // In place of BeginStep, Touching and EndStep: every pair of the last
    // step touches again.
    void RepeatStep();
    const std::vector<Event>& events() const { return events_; }

    // Drops every pair of a collider that goes away now; appends its
    // partners, once each, to `partners`.
    void Forget(std::uint32_t serial, std::vector<Collider*>& partners);

    std::size_t pairCount() const { return previous_.size(); }
    // Touching at the last step (during a step: the one before).
    bool WasTouching(std::uint32_t serialA, std::uint32_t serialB) const;

private:
    struct Pair {
        std::uint64_t key;
        Collider* a;  // the lower serial
        Collider* b;
    };
    static std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
    }
    bool SameAsLastReport() const;

    std::vector<Pair> previous_, current_;
    std::vector<Event> events_;
    // The keys of the pairs reported in the step previous_ came from, in the
    // order they were reported (false: that step's pairs were changed since).
    std::vector<std::uint64_t> lastReported_;
    bool lastReportedValid_ = false;
};

}  // namespace lc
