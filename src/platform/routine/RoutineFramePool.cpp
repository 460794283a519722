#include "platform/routine/RoutineFramePool.h"

#include <new>

// Under AddressSanitizer a frame waiting in a list is poisoned but for its
// link: a routine touching a frame that has ended is caught there, while the
// pool still spares the system allocator as in the game itself.
#include "platform/log/AddressPoison.h"

namespace lc {

// Each thread keeps its own lists: a frame never needs a lock.
std::array<RoutineFramePool::FreeFrame*, RoutineFramePool::kClasses>& RoutineFramePool::Lists() {
    thread_local std::array<FreeFrame*, kClasses> lists{};
    return lists;
}

void* RoutineFramePool::Take(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargestKept) return ::operator new(bytes);
    const std::size_t size = (ClassOf(bytes) + 1) * kGranule;
    FreeFrame*& head = Lists()[ClassOf(bytes)];
    if (FreeFrame* f = head) {
        UnpoisonMemory(f, size);
        head = f->next;
        return f;
    }
    return ::operator new(size);
}

void RoutineFramePool::Give(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    if (bytes == 0 || bytes > kLargestKept) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = Lists()[ClassOf(bytes)];
    head = ::new (frame) FreeFrame{head};
    PoisonMemory(static_cast<char*>(frame) + sizeof(FreeFrame), (ClassOf(bytes) + 1) * kGranule - sizeof(FreeFrame));
}

std::size_t RoutineFramePool::FreeCount() {
    std::size_t n = 0;
    for (const FreeFrame* head : Lists())
        for (const FreeFrame* f = head; f; f = f->next) ++n;
    return n;
}

}  // namespace lc
