#pragma once
// Counts every allocation of the test program whose one source includes this
// header: it replaces the global operator new and delete. Include it in
// exactly one source file of a test program.
#include <atomic>
#include <cstdlib>
#include <new>

// With the replacements below inlined into the including source, GCC pairs a
// `delete` there with the `malloc` inside our `new` and calls it mismatched;
// both sides are ours and match, so the warning is silenced for that source.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace lc::test {
inline std::atomic<long> gAllocations{0};
}  // namespace lc::test

// These operators pair operator new with malloc and operator delete with
// free; GCC, seeing both once they are inlined into their callers, takes
// the pair for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++lc::test::gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n) {
    if (void* p = operator new(n, std::nothrow)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
