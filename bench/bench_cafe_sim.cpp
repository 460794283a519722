// Physics and navigation together, as a busy cafe asks of them: 60 agents
// walking between random points of a cafe-sized mesh with obstacles, 40
// trigger volumes and a character walking among them. The figure to watch
// is the median frame (goal: at most 0.3 ms on one core):
//   taskset -c 0 build/bench/bench_cafe_sim
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "NavBenchScene.h"
#include "PhysicsBenchScene.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_PhysicsAndNavigationFrame(benchmark::State& state) {
    lc::World world;
    lc::bench::BuildPhysicsBenchScene(world);
    lc::bench::BuildNavBenchScene(world, 60);
    world.RunFor(5.0);  // the mesh is built and the agents spread out
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(lc::Clock::kHeadlessFrame);
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p95_us"] = frames[frames.size() * 95 / 100];
    state.counters["max_us"] = frames.back();
}
BENCHMARK(BM_PhysicsAndNavigationFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
