// Allocations of steady frames in the fully bought cafe, headless: customers
// coming and going, the cashier, the helpers and the player standing by.
// Prints the allocations per frame after ten minutes of play have filled
// every pool and list, and what one object made from a template and
// destroyed again costs (a customer, a banknote):
//   build/bench/bench_steady_alloc
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameSession.h"
#include "BenchSave.h"
#include "app/Options.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include "../tests/support/CountingAllocator.h"

namespace {

// Destroyed objects leave their storage to the next ones, so a pool is full
// once the cafe has had its busiest moment: with every seat taken, the desk
// queue long and the helpers walking, which the first minutes do not yet
// reach. (Run with 60 s to see what the cafe's growth still costs.)
constexpr int kWarmUpFrames = 60 * 600;

lc::Options FullCafe() {
    lc::Options o;
    o.headless = true;
    o.save = lc::bench::FreshSave("lancafe-bench-steady-alloc.db");
    o.scene = std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json";
    o.sets = {{"ComputerCount", 10}, {"LandCount", 2}, {"HelperCount", 3}, {"AutoCashier", 1}, {"AutoHelper", 1},
              {"Tutorial", 1}, {"CashierTutorial", 1}, {"FirstCustomerTutorial", 1}, {"LandPlusTutorial", 1}};
    return o;
}

void BM_FullCafeSteadyFrames(benchmark::State& state) {
    const lc::Options options = FullCafe();
    lc::GameSession session(options);
    for (int i = 0; i < kWarmUpFrames; ++i) session.Frame(1.0f / 60.0f);
    long frames = 0;
    const long before = lc::test::gAllocations.load();
    for (auto _ : state) {
        session.Frame(1.0f / 60.0f);
        ++frames;
    }
    const long allocations = lc::test::gAllocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    lc::bench::RemoveSave(options.save);
}
BENCHMARK(BM_FullCafeSteadyFrames)->Unit(benchmark::kMicrosecond)->Iterations(60 * 600);

// One object of a template comes, lives a second and goes, again and again.
void ComesAndGoes(benchmark::State& state, const char* templatePath) {
    const lc::Options options = FullCafe();
    lc::GameSession session(options);
    lc::Scene& scene = session.world().scene();
    const lc::GameObject* original = scene.FindTemplate(templatePath);
    if (!original) {
        state.SkipWithError("no such template");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) session.Frame(1.0f / 60.0f);
    long cycles = 0;
    const long before = lc::test::gAllocations.load();
    for (auto _ : state) {
        // Held as a Ref: a customer that finds no place leaves by itself
        // within the second, and its storage may already serve another.
        lc::Ref<lc::GameObject> copy(&scene.Instantiate(*original, lc::Vec3(-8, 0, 0), lc::kIdentity));
        for (int i = 0; i < 60; ++i) session.Frame(1.0f / 60.0f);
        if (lc::GameObject* still = copy.get()) scene.Destroy(*still);
        session.Frame(1.0f / 60.0f);
        ++cycles;
    }
    const long allocations = lc::test::gAllocations.load() - before;
    state.counters["allocations_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(cycles);
    lc::bench::RemoveSave(options.save);
}

void BM_CustomerComesAndGoes(benchmark::State& state) { ComesAndGoes(state, "CustomerBoy"); }
void BM_BanknoteComesAndGoes(benchmark::State& state) { ComesAndGoes(state, "Banknote"); }
BENCHMARK(BM_CustomerComesAndGoes)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BanknoteComesAndGoes)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
