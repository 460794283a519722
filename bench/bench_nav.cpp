// Navigation cost: building the cafe's mesh, and the cost per frame of 60
// agents walking between random points of it, picking a new point each time
// they arrive (20 agents for comparison).
//   build/bench/bench_nav
// The per-frame figures are over a minute of game time at 60 frames a
// second, after five seconds to spread the agents out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "NavBenchScene.h"

namespace {

using Clock = std::chrono::steady_clock;

// The argument is the cell size in millimetres (the default is 133, a third of the agent radius).
void BM_NavMeshBuild(benchmark::State& state) {
    lc::World world;
    lc::bench::BuildNavBenchScene(world, 0);
    lc::NavSystem& nav = world.System<lc::NavSystem>();
    lc::NavBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 1000.0f;
    nav.SetSettings(settings);
    for (auto _ : state) nav.Build();
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuild)->Arg(100)->Arg(133)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NavFrame(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    lc::World world;
    lc::bench::NavBenchScene scene = lc::bench::BuildNavBenchScene(world, agents);
    lc::NavSystem& nav = world.System<lc::NavSystem>();
    world.RunFor(5.0);
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    const auto searchesBefore = nav.pathSearchCount();
    int arrivalsBefore = 0;
    for (auto* w : scene.walkers) arrivalsBefore += w->arrivals;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(lc::Clock::kHeadlessFrame);
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    int arrivals = -arrivalsBefore;
    for (auto* w : scene.walkers) arrivals += w->arrivals;
    const double seconds = static_cast<double>(frames.size()) / 60.0;
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p95_us"] = frames[frames.size() * 95 / 100];
    state.counters["max_us"] = frames.back();
    state.counters["searches_per_s"] = static_cast<double>(nav.pathSearchCount() - searchesBefore) / seconds;
    state.counters["arrivals_per_s"] = arrivals / seconds;
}
BENCHMARK(BM_NavFrame)->Arg(60)->Arg(20)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
