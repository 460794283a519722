// What the size of the navigation mesh's tiles costs in the fully bought
// cafe: the whole mesh built at once, and each piece of furniture taken
// away and put back (what a purchase does to the mesh), by tile size in
// cells (a cell is 0.133 m). Every change is built whole here, however many
// tiles it reaches.
//   build-rel/bench/bench_nav_tiles
// `change_ms_median`, `change_ms_max`: the wall time of one such change;
// `tiles_per_change`: the tiles it built, on average; `ms_per_tile`: what a
// tile costs, which is what a frame spends on one (a frame builds one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchSave.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/log/LogService.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"

namespace {

using Clock = std::chrono::steady_clock;

void Obstacles(lc::GameObject& o, std::vector<lc::GameObject*>& into) {
    if (!o.activeInHierarchy() || o.isTemplate()) return;
    if (o.GetComponent<lc::NavObstacle>()) into.push_back(&o);
    for (lc::GameObject* c : o.children()) Obstacles(*c, into);
}

void BM_NavTileSize(benchmark::State& state) {
    lc::Options o;
    o.headless = true;
    o.quiet = true;
    o.save = lc::bench::FreshSave("lancafe-bench-nav-tiles.db");
    o.scene = std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json";
    o.sets = {{"ComputerCount", 10}, {"LandCount", 2}, {"Tutorial", 1}, {"CashierTutorial", 1},
              {"FirstCustomerTutorial", 1}, {"LandPlusTutorial", 1}};
    lc::GameSession session(o);
    session.world().services().Get<lc::LogService>().SetEcho(false);
    for (int i = 0; i < 60; ++i) session.Frame(1.0f / 60.0f);
    lc::NavSystem& nav = session.world().System<lc::NavSystem>();
    lc::NavBuildSettings settings = nav.settings();
    settings.tileCells = static_cast<int>(state.range(0));
    nav.SetSettings(settings);
    std::vector<lc::GameObject*> obstacles;
    for (lc::GameObject* root : session.world().scene().roots()) Obstacles(*root, obstacles);

    std::vector<double> whole, changes;
    double tiles = 0;
    for (auto _ : state) {
        nav.Build();
        whole.push_back(nav.lastBuildMilliseconds());
        for (lc::GameObject* obstacle : obstacles)
            for (const bool active : {false, true}) {
                obstacle->SetActive(active);
                const int before = nav.buildCount();
                const std::int64_t tilesBefore = nav.tilesBuilt();
                const auto start = Clock::now();
                nav.hasNavMesh();  // builds what changed, as much as a frame may
                while (nav.pendingTileCount() > 0) nav.FrameUpdate(0.0f);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (nav.buildCount() == before) continue;
                changes.push_back(ms);
                tiles += static_cast<double>(nav.tilesBuilt() - tilesBefore);
            }
    }
    std::sort(whole.begin(), whole.end());
    std::sort(changes.begin(), changes.end());
    state.counters["whole_ms"] = whole[whole.size() / 2];
    state.counters["change_ms_median"] = changes.empty() ? 0.0 : changes[changes.size() / 2];
    state.counters["change_ms_max"] = changes.empty() ? 0.0 : changes.back();
    double total = 0;
    for (const double ms : changes) total += ms;
    state.counters["ms_per_tile"] = tiles > 0 ? total / tiles : 0.0;
    state.counters["tiles_per_change"] = changes.empty() ? 0.0 : tiles / static_cast<double>(changes.size());
    state.counters["tiles"] = nav.tileCount();
    state.counters["polygons"] = nav.polygonCount();
    state.counters["obstacles"] = static_cast<double>(obstacles.size());
    lc::bench::RemoveSave(o.save);
}
BENCHMARK(BM_NavTileSize)->Arg(16)->Arg(24)->Arg(32)->Arg(36)->Arg(40)->Arg(48)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
