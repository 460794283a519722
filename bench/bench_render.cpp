// Frames of the offscreen renderer for a cafe-sized fixture: 300 primitives,
// 40 world-space price labels and an interface bar, at 540 x 960 on Mesa's
// software rasteriser with two threads (LP_NUM_THREADS=2 unless set).
// Prints frames per second, the median and 99th percentile frame time and the
// processor time a frame takes on all threads. Mesa's software rasteriser
// smooths the edges with the renderer's filter unless LANCAFE_EDGE_FILTER=0.
//
// Where a frame of the full cafe goes, counted with the command at
// MeasuredFrame below (102.5 M instructions a frame, 115 M before the edge
// filter kept to the blocks with edges): the scene's pixels 32 M, drawn into
// the frame and into the copy the filter reads at once (4 M of it the second
// colour); the filter 5.7 M on the quarter of the frame where edges lie
// (27 M when it ran over the whole frame, where a plain copy costs 10.6 M);
// marking those blocks 1.7 M; the shadow map's pixels about 6.6 M; Mesa's
// own code (vertices, triangle setup, binning) about 28 M; walking the
// scene 5 M.
// Reading the filter's pixels with texelFetch or with coordinates of its own
// in place of textureOffset costs Mesa more (+32 % and +11 % for the filter).
// A 16-bit shadow map costs more than a 24-bit one (+10 M a frame), and
// spheres of 12 sides in place of 14 save only 1.9 M.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlDisplay.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

using namespace lc;

namespace {

GameObject& Primitive(World& w, PrimitiveType type, Vec3 at, Vec3 scale, Color color) {
    GameObject& o = w.scene().CreateObject("Prop");
    o.transform.SetLocalPosition(at);
    o.transform.SetLocalScale(scale);
    auto& mr = o.AddComponent<MeshRenderer>();
    mr.mesh = type;
    mr.color = color;
    return o;
}

// A room of desks with computers, chairs and people, 300 primitives in all.
void BuildCafe(World& w) {
    GameObject& cam = w.scene().CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.SetLocalPosition(Vec3(0, 14, -12));
    cam.transform.LookAt(Vec3(0, 0, 2));
    cam.AddComponent<Camera>();
    GameObject& sun = w.scene().CreateObject("Sun");
    sun.transform.SetEulerAngles(Vec3(50, -30, 0));
    sun.AddComponent<Light>();
    int count = 0;
    Primitive(w, PrimitiveType::Plane, Vec3(0), Vec3(2, 1, 2), {0.85f, 0.8f, 0.7f, 1}), ++count;
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule};
    for (int i = 0; count < 300; ++i) {
        const float x = -7.5f + static_cast<float>(i % 8) * 2.1f;
        const float z = -4.0f + static_cast<float>(i / 8) * 1.6f;
        const PrimitiveType kind = kinds[i % 4];
        Primitive(w, kind, Vec3(x, 0.5f, z), Vec3(0.7f), {0.3f + 0.1f * (i % 5), 0.4f, 0.8f - 0.1f * (i % 4), 1});
        ++count;
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& label = w.scene().CreateObject("Price");
        label.transform.SetLocalPosition(Vec3(-7.5f + static_cast<float>(i % 8) * 2.1f, 1.6f, -4.0f + (i / 8) * 3.2f));
        auto& t = label.AddComponent<TextLabel>();
        t.SetText(100 * (i + 1));
        t.fontSize = 5;
    }
    GameObject& ui = w.scene().CreateObject("Canvas");
    ui.AddComponent<Canvas>();
    GameObject& bar = w.scene().CreateObject("Bar", &ui);
    auto& rt = bar.AddComponent<RectTransform>();
    rt.SetAnchor(Vec2(0.5f, 1.0f));
    rt.pivot = Vec2(0.5f, 1.0f);
    rt.size = Vec2(1080, 180);
    rt.Place();
    bar.AddComponent<Image>().color = {0, 0, 0, 0.4f};
    GameObject& score = w.scene().CreateObject("Score", &bar);
    score.AddComponent<RectTransform>().Place();
    score.AddComponent<TextLabel>().text = "12345";
}

// One measured frame, kept a function of its own so that an instruction
// count can take the measured frames alone, without the start and the
// shader builds: LP_NUM_THREADS=0 BENCH_RENDER_FRAMES=20 valgrind
// --tool=callgrind --toggle-collect='*MeasuredFrame*' bench/bench_render.
__attribute__((noinline)) void MeasuredFrame(Display& display, World& world) {
    world.Step(1.0f / 60.0f);
    display.Render(world);
    asm volatile("");  // not folded into the loop
}

// Frames each benchmark measures: 600, or BENCH_RENDER_FRAMES (for a slow
// instruction count).
int MeasuredFrameCount() {
    const char* frames = std::getenv("BENCH_RENDER_FRAMES");
    const int n = frames ? std::atoi(frames) : 0;
    return n > 0 ? n : 600;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Renders `world` frame after frame and reports the figures under `label`.
void MeasureFrames(benchmark::State& state, Display& display, World& world, const char* label) {
    for (int i = 0; i < 10; ++i) display.Render(world);  // shaders compile on first use
    std::vector<double> frames;
    frames.reserve(4096);
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const double cpuBegin = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        MeasuredFrame(display, world);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    // The processor time of every thread, the software rasteriser's
    // included, per frame: a figure that a busy machine disturbs less than
    // the frame rate.
    const double cpuPerFrame = (ProcessCpuSeconds() - cpuBegin) * 1000.0 / static_cast<double>(frames.size());
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    const double fps = static_cast<double>(frames.size()) / seconds;
    const auto& stats = static_cast<const SdlDisplay&>(display).frameStats();
    state.counters["fps"] = fps;
    state.counters["median_ms"] = median;
    state.counters["cpu_ms_per_frame"] = cpuPerFrame;
    state.counters["p99_ms"] = p99;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["primitives"] = static_cast<double>(stats.meshes);
    const double edgeShare = stats.blocks ? 100.0 * static_cast<double>(stats.edgeBlocks) / static_cast<double>(stats.blocks) : 0.0;
    state.counters["edge_blocks_pct"] = edgeShare;
    std::printf("%s: %.1f frames/s, median %.2f ms, p99 %.2f ms, %.2f ms of processor time a frame, %d draw calls, "
                "%zu primitives, edge filter on %.0f %% of the frame (LP_NUM_THREADS=%s)\n",
                label, fps, median, p99, cpuPerFrame, stats.drawCalls, stats.meshes, edgeShare,
                std::getenv("LP_NUM_THREADS"));
}

std::unique_ptr<Display> OpenOffscreen(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    try {
        return Display::Open({DisplayMode::Offscreen, 540, 960});
    } catch (const DisplayError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void BM_RenderCafe(benchmark::State& state) {
    auto display = OpenOffscreen(state);
    if (!display) return;
    World world;
    BuildCafe(world);
    MeasureFrames(state, *display, world, "render fixture");
}
BENCHMARK(BM_RenderCafe)->Iterations(MeasuredFrameCount())->Unit(benchmark::kMillisecond);

// The game's own cafe, as a new player first sees it.
void BM_RenderCafeScene(benchmark::State& state) {
    auto display = OpenOffscreen(state);
    if (!display) return;
    World world;
    try {
        LoadSceneFile(world, LANCAFE_SOURCE_DIR "/assets/scenes/cafe.json");
    } catch (const SceneError& e) {
        state.SkipWithError(e.what());
        return;
    }
    MeasureFrames(state, *display, world, "render cafe.json");
}
BENCHMARK(BM_RenderCafeScene)->Iterations(MeasuredFrameCount())->Unit(benchmark::kMillisecond);

// The fully bought cafe after a minute of play: ten computers with their
// customers, both pieces of land, three helpers and the cashier.
void BM_RenderFullCafe(benchmark::State& state) {
    auto display = OpenOffscreen(state);
    if (!display) return;
    World world;
    world.MakeCurrent();
    PrefStore& store = world.services().Get<PrefStore>();
    for (const char* key : {"Tutorial", "CashierTutorial", "FirstCustomerTutorial", "LandPlusTutorial", "AutoCashier",
                            "AutoHelper"})
        store.SetInt(key, 1);
    store.SetInt("ComputerCount", 10);
    store.SetInt("LandCount", 2);
    store.SetInt("HelperCount", 3);
    try {
        LoadSceneFile(world, LANCAFE_SOURCE_DIR "/assets/scenes/cafe.json");
    } catch (const SceneError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int i = 0; i < 60 * 60; ++i) world.Step(1.0f / 60.0f);
    MeasureFrames(state, *display, world, "render full cafe");
}
BENCHMARK(BM_RenderFullCafe)->Iterations(MeasuredFrameCount())->Unit(benchmark::kMillisecond);

}  // namespace
