// Allocations of the whole process in steady play: every malloc, calloc,
// realloc and aligned allocation of the program and of every library in it
// (SQLite, Bullet, Detour, the C++ library), counted between ten and fifteen
// minutes of the busy, fully bought cafe, headless. bench_steady_alloc
// counts only the C++ allocations inside the frame; this one misses nothing.
//   build-rel/bench/bench_process_alloc
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "BenchSave.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/physics/BulletBlocks.h"

namespace {
std::atomic<long> gCalls{0};
}  // namespace

// glibc's own entry points, under the names the allocator exports them by;
// the program's definitions below take the place of the public ones for
// every library of the process.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void __libc_free(void* p);

void* malloc(std::size_t n) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    void* p = memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace {

void BM_BusyCafeProcessAllocations(benchmark::State& state) {
    lc::Options o;
    o.headless = true;
    o.quiet = true;
    o.save = lc::bench::FreshSave("lancafe-bench-process-alloc.db");
    o.scene = std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json";
    o.sets = {{"ComputerCount", 10}, {"LandCount", 2}, {"HelperCount", 3}, {"AutoCashier", 1}, {"AutoHelper", 1},
              {"Tutorial", 1}, {"CashierTutorial", 1}, {"FirstCustomerTutorial", 1}, {"LandPlusTutorial", 1}};
    // As the game's main does, before Bullet allocates anything.
    lc::BulletBlocks::Install();
    constexpr int kWarmUp = 60 * 600;
    constexpr int kCounted = 60 * 300;
    for (auto _ : state) {
        lc::GameSession session(o);
        for (int i = 0; i < kWarmUp; ++i) session.Frame(1.0f / 60.0f);
        const long before = gCalls.load();
        for (int i = 0; i < kCounted; ++i) session.Frame(1.0f / 60.0f);
        const long allocations = gCalls.load() - before;
        state.counters["allocations"] = static_cast<double>(allocations);
        state.counters["per_frame"] = static_cast<double>(allocations) / kCounted;
    }
    lc::bench::RemoveSave(o.save);
}
BENCHMARK(BM_BusyCafeProcessAllocations)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
