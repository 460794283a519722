#include "platform/physics/BulletBlocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/log/AddressPoison.h"

namespace lc {

namespace {

// Blocks up to this size, in steps of kStep, are kept for reuse; larger
// ones (Bullet's growing arrays) go back to malloc as usual.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargestKept = 512;
constexpr std::size_t kClasses = kLargestKept / kStep;
constexpr std::uint32_t kNotKept = UINT32_MAX;

// Sits right before every block handed to Bullet.
struct alignas(16) Header {
    void* raw;            // what malloc returned
    std::uint32_t size;   // the class's size, or kNotKept
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

struct Recycler {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
    std::size_t fresh = 0;
    std::size_t spare = 0;
    bool installed = false;
};

// Never destroyed: Bullet may free blocks while the process ends.
Recycler& TheRecycler() {
    static Recycler* r = new Recycler;
    return *r;
}

void* Allocate(std::size_t size, int alignment) {
    Recycler& r = TheRecycler();
    const bool kept = size <= kLargestKept && alignment <= static_cast<int>(alignof(Header));
    if (kept) {
        const std::size_t cls = size == 0 ? 0 : (size - 1) / kStep;
        {
            std::lock_guard<std::mutex> hold(r.lock);
            if (FreeBlock* b = r.free[cls]) {
                r.free[cls] = b->next;
                --r.spare;
                UnpoisonMemory(b, (cls + 1) * kStep);
                return b;
            }
            ++r.fresh;
        }
        void* raw = std::malloc(sizeof(Header) + (cls + 1) * kStep);
        if (!raw) return nullptr;
        auto* h = static_cast<Header*>(raw);
        h->raw = raw;
        h->size = static_cast<std::uint32_t>(cls);
        return h + 1;
    }
    // Room for the header and for moving the block up to its alignment.
    const std::size_t align = static_cast<std::size_t>(alignment < 16 ? 16 : alignment);
    void* raw = std::malloc(size + sizeof(Header) + align);
    if (!raw) return nullptr;
    const auto at = (reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header) + align - 1) & ~(align - 1);
    auto* h = reinterpret_cast<Header*>(at) - 1;
    h->raw = raw;
    h->size = kNotKept;
    return reinterpret_cast<void*>(at);
}

void Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->size == kNotKept) {
        std::free(h->raw);
        return;
    }
    Recycler& r = TheRecycler();
    std::lock_guard<std::mutex> hold(r.lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = r.free[h->size];
    r.free[h->size] = b;
    ++r.spare;
    // Under AddressSanitizer Bullet touching a block it gave back is caught.
    PoisonMemory(reinterpret_cast<char*>(b) + sizeof(FreeBlock), (h->size + 1) * kStep - sizeof(FreeBlock));
}

}  // namespace

void BulletBlocks::Install() {
    Recycler& r = TheRecycler();
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.installed) return;
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    r.installed = true;
}

bool BulletBlocks::installed() {
    Recycler& r = TheRecycler();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.installed;
}

std::size_t BulletBlocks::freshBlocks() {
    Recycler& r = TheRecycler();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.fresh;
}

std::size_t BulletBlocks::spareBlocks() {
    Recycler& r = TheRecycler();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.spare;
}

}  // namespace lc
