#pragma once
// Memory a pool keeps for reuse is marked unusable under AddressSanitizer, so
// that code touching a block it gave back is still caught although the pool
// never hands the block to the system allocator. Without the sanitizer these
// do nothing.
//
// Keep a pool's free-list link readable: the leak check does not follow
// pointers kept in poisoned memory, and would take every block behind the
// first for lost.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define LANCAFE_ADDRESS_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANCAFE_ADDRESS_POISON 1
#endif
#endif
#if defined(LANCAFE_ADDRESS_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace lc {

#if defined(LANCAFE_ADDRESS_POISON)
inline constexpr bool kAddressPoison = true;
inline void PoisonMemory(void* at, std::size_t bytes) { __asan_poison_memory_region(at, bytes); }
inline void UnpoisonMemory(void* at, std::size_t bytes) { __asan_unpoison_memory_region(at, bytes); }
#else
inline constexpr bool kAddressPoison = false;
inline void PoisonMemory(void*, std::size_t) {}
inline void UnpoisonMemory(void*, std::size_t) {}
#endif

}  // namespace lc
