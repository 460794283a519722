// Physics cost per frame in the cafe-sized scene of PhysicsBenchScene.h, at
// 60 frames a second (a physics step in five frames of six). Also counts
// the allocations made inside the measured frames, ours and Bullet's.
//
//   taskset -c 0 build/bench/bench_physics
#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include "PhysicsBenchScene.h"

namespace {

std::atomic<std::int64_t> gAllocations{0};

void* CountedBulletAlloc(std::size_t size) {
    ++gAllocations;
    return std::malloc(size);
}
void* CountedBulletAlignedAlloc(std::size_t size, int alignment) {
    ++gAllocations;
    return std::aligned_alloc(static_cast<std::size_t>(alignment), (size + alignment - 1) / alignment * alignment);
}
void BulletFree(void* p) { std::free(p); }

const bool gBulletCounted = [] {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    btAlignedAllocSetCustomAligned(CountedBulletAlignedAlloc, BulletFree);
    return true;
}();

void RunFrames(benchmark::State& state, int groundMoney) {
    lc::World world;
    const lc::bench::PhysicsBenchScene scene = lc::bench::BuildPhysicsBenchScene(world, groundMoney);
    world.RunFor(3.0);  // pairs found, pools filled, resting bodies asleep
    const std::int64_t before = gAllocations.load();
    const std::int64_t callsBefore = scene.contacts->calls;
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(lc::Clock::kHeadlessFrame);
        ++frames;
    }
    const auto perFrame = [&](double v) { return frames ? v / static_cast<double>(frames) : 0.0; };
    state.counters["allocs_per_frame"] = perFrame(static_cast<double>(gAllocations.load() - before));
    state.counters["player_calls_per_frame"] = perFrame(static_cast<double>(scene.contacts->calls - callsBefore));
    state.counters["touching_pairs"] = static_cast<double>(world.System<lc::PhysicsWorld>().contactCount());
    state.counters["trigger_volumes"] = scene.triggerVolumes;
}

void BM_PhysicsFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_PhysicsFrameWithGroundMoney(benchmark::State& state) { RunFrames(state, 20); }

}  // namespace

// Every allocation of the program is counted; the replacements pair
// malloc with free, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsFrameWithGroundMoney)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
