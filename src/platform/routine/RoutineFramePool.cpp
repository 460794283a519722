#include "platform/routine/RoutineFramePool.h"

#include <new>

namespace lc {

// Each thread keeps its own lists: a frame never needs a lock.
std::array<RoutineFramePool::FreeFrame*, RoutineFramePool::kClasses>& RoutineFramePool::Lists() {
    thread_local std::array<FreeFrame*, kClasses> lists{};
    return lists;
}

// Under AddressSanitizer every frame comes from the system allocator, so
// that a routine touching a frame that has ended is caught, not hidden by a
// reused one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

void* RoutineFramePool::Take(std::size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargestKept) return ::operator new(bytes);
    FreeFrame*& head = Lists()[ClassOf(bytes)];
    if (FreeFrame* f = head) {
        head = f->next;
        return f;
    }
    return ::operator new((ClassOf(bytes) + 1) * kGranule);
}

void RoutineFramePool::Give(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    if (!kPooled || bytes == 0 || bytes > kLargestKept) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = Lists()[ClassOf(bytes)];
    head = ::new (frame) FreeFrame{head};
}

std::size_t RoutineFramePool::FreeCount() {
    std::size_t n = 0;
    for (const FreeFrame* head : Lists())
        for (const FreeFrame* f = head; f; f = f->next) ++n;
    return n;
}

}  // namespace lc
