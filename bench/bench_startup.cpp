// Start-up of the game to its first frame, headless and then offscreen on
// Mesa's software rasteriser, as the game starts: display, save, scene, one
// frame, one render. Each runs once (one display per process), so run the
// program a few times and read the spread:
//   build/bench/bench_startup
// The counters are milliseconds. The loading of the program and its
// libraries before main() is not in them; `time build/lancafe --offscreen
// --seconds 0.01` includes it. The font and sprite atlases are also timed
// alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "BenchSave.h"
#include "app/Options.h"
#include "platform/render/Display.h"
#include "platform/render/RenderError.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextAtlas.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

lc::Options SessionOptions(bool headless) {
    lc::Options o;
    o.headless = headless;
    o.offscreen = !headless;
    o.seconds = 1.0 / 60.0;
    o.save = lc::bench::FreshSave("lancafe-bench-startup.db");
    o.scene = std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json";
    return o;
}

void StartUp(benchmark::State& state, bool headless) {
    for (auto _ : state) {
        const lc::Options options = SessionOptions(headless);
        const auto start = Clock::now();
        std::unique_ptr<lc::Display> display;
        if (!headless) {
            lc::DisplayOptions d;
            d.mode = lc::DisplayMode::Offscreen;
            try {
                display = lc::Display::Open(d);
            } catch (const lc::DisplayError& e) {
                state.SkipWithError(e.what());
                return;
            }
        }
        const auto opened = Clock::now();
        lc::GameSession session(options);
        const auto loaded = Clock::now();
        session.Frame(1.0f / 60.0f);
        const auto stepped = Clock::now();
        if (display) display->Render(session.world());
        const auto rendered = Clock::now();
        state.counters["display_ms"] = Ms(start, opened);
        state.counters["scene_ms"] = Ms(opened, loaded);
        state.counters["step_ms"] = Ms(loaded, stepped);
        state.counters["render_ms"] = Ms(stepped, rendered);
        state.counters["first_frame_ms"] = Ms(start, rendered);
        lc::bench::RemoveSave(options.save);
    }
}

void BM_HeadlessStartUp(benchmark::State& state) { StartUp(state, true); }
void BM_OffscreenStartUp(benchmark::State& state) { StartUp(state, false); }
BENCHMARK(BM_HeadlessStartUp)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OffscreenStartUp)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FontAtlas(benchmark::State& state) {
    for (auto _ : state) {
        lc::TextAtlas font;
        try {
            font.Load(lc::TextAtlas::kDefaultFont);
        } catch (const lc::FontError& e) {
            state.SkipWithError(e.what());
            break;
        }
        benchmark::DoNotOptimize(font.pixels().data());
    }
}
BENCHMARK(BM_FontAtlas)->Unit(benchmark::kMillisecond);

void BM_SpriteAtlas(benchmark::State& state) {
    for (auto _ : state) {
        const lc::SpriteAtlas sprites;
        benchmark::DoNotOptimize(sprites.pixels().data());
    }
}
BENCHMARK(BM_SpriteAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
