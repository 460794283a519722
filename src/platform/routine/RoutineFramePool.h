#pragma once
// Where routines' coroutine frames live. A frame that ends goes back to a
// list of free frames of its size and the next routine of that size takes
// it, so a loop that starts its next turn as it ends, or objects that come
// and go with their routines, ask the system allocator for nothing once the
// lists hold as many frames as ever ran at once. Frames larger than the
// largest size kept come from the system allocator each time.
#include <array>
#include <cstddef>

namespace lc {

class RoutineFramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargestKept = 4096;

    static void* Take(std::size_t bytes);
    static void Give(void* frame, std::size_t bytes) noexcept;

    // Frames waiting in the lists now (for tests and benchmarks).
    static std::size_t FreeCount();

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    static constexpr std::size_t kClasses = kLargestKept / kGranule;
    static std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }
    static std::array<FreeFrame*, kClasses>& Lists();
};

}  // namespace lc
