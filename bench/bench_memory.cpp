// Peak memory of the game offscreen, split into the game's own share and the
// GL driver's. The game's own share is measured before any display exists,
// after a second of play of the fully bought cafe: its heap (what malloc
// holds), and the rest of its resident memory (the program, its libraries,
// stacks). The driver's share is what opening the offscreen display and
// drawing a second of frames adds on top, up to the process's peak (Mesa's
// software rasteriser, its shader compiler, our textures in it):
//   build/bench/bench_memory
// Counters in megabytes (2^20 bytes).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "BenchSave.h"
#include "app/Options.h"
#include "platform/render/Display.h"

namespace {

// A "Vm...:  1234 kB" line of /proc/self/status, in megabytes.
double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return -1;
}

double HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.arena + m.hblkhd) / (1024.0 * 1024.0);
}

void BM_OffscreenPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        lc::Options o;
        o.offscreen = true;
        o.save = lc::bench::FreshSave("lancafe-bench-memory.db");
        o.scene = std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json";
        o.sets = {{"ComputerCount", 10}, {"LandCount", 2}, {"HelperCount", 3}, {"AutoCashier", 1},
                  {"AutoHelper", 1}, {"Tutorial", 1}};
        lc::GameSession session(o);
        for (int i = 0; i < 60; ++i) session.Frame(1.0f / 60.0f);
        const double ownResident = StatusMb("VmRSS");
        const double ownHeap = HeapMb();

        lc::DisplayOptions d;
        d.mode = lc::DisplayMode::Offscreen;
        std::unique_ptr<lc::Display> display;
        try {
            display = lc::Display::Open(d);
        } catch (const lc::DisplayError& e) {
            state.SkipWithError(e.what());
            return;
        }
        for (int i = 0; i < 60; ++i) {
            session.Frame(1.0f / 60.0f);
            display->Render(session.world());
        }
        const double peak = StatusMb("VmHWM");
        state.counters["peak_MB"] = peak;
        state.counters["own_MB"] = ownResident;
        state.counters["own_heap_MB"] = ownHeap;
        state.counters["own_mapped_MB"] = ownResident - ownHeap;
        state.counters["driver_MB"] = peak - ownResident;
        display.reset();
        lc::bench::RemoveSave(o.save);
    }
}
BENCHMARK(BM_OffscreenPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
