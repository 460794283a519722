#pragma once
// What casting a component of one concrete type to each type asked for
// gave. The answer depends on the concrete type alone, so it is worked out
// once for each pair: a search for a kind of component through an object's
// components (an animator looked for by every part of every figure) then
// reads a bit for each component instead of walking a class tree.
#include <atomic>
#include <cstdint>

namespace lc {

class CastAnswers {
public:
    enum class Answer { Unknown, No, Yes };

    CastAnswers() = default;
    CastAnswers(const CastAnswers& other) { CopyFrom(other); }
    CastAnswers& operator=(const CastAnswers& other) {
        CopyFrom(other);
        return *this;
    }

    // `slot`: a number below kSlots for the type asked for (SlotOf).
    Answer For(int slot) const {
        const std::uint64_t bit = std::uint64_t{1} << slot;
        if (!(known_.load(std::memory_order_acquire) & bit)) return Answer::Unknown;
        return yes_.load(std::memory_order_relaxed) & bit ? Answer::Yes : Answer::No;
    }
    void Learn(int slot, bool yes) const {
        const std::uint64_t bit = std::uint64_t{1} << slot;
        if (yes) yes_.fetch_or(bit, std::memory_order_relaxed);
        known_.fetch_or(bit, std::memory_order_release);
    }

    static constexpr int kSlots = 64;
    // A number for each type asked for, handed out as it is first asked
    // for; -1 once every slot is taken (such a type is cast every time).
    template <class T>
    static int SlotOf() {
        static const int slot = NextSlot();
        return slot;
    }

private:
    static int NextSlot() {
        static std::atomic<int> next{0};
        const int slot = next.fetch_add(1, std::memory_order_relaxed);
        return slot < kSlots ? slot : -1;
    }
    void CopyFrom(const CastAnswers& other) {
        yes_.store(other.yes_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        known_.store(other.known_.load(std::memory_order_acquire), std::memory_order_release);
    }

    mutable std::atomic<std::uint64_t> known_{0};
    mutable std::atomic<std::uint64_t> yes_{0};
};

}  // namespace lc
