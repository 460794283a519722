// Cost of the timed routines and tweens in a frame, per routine or tween.
//   build/bench/bench_routines
#include <benchmark/benchmark.h>

#include "platform/loop/World.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

using namespace lc;

namespace {

struct Looper : Component {
    float value = 0;
    Routine Loop(float seconds) {
        for (;;) co_await Wait(seconds);
    }
    Routine Once() { co_await NextFrame(); }
};

// Many routines, most of them waiting: the frame only looks at each one.
void BM_RoutinesWaitingFrame(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Looper& l = w.scene().CreateObject("Customer").AddComponent<Looper>();
        StartRoutine(l.Loop(0.25f + 0.01f * static_cast<float>(i % 10)));
    }
    w.RunFrames(60);
    for (auto _ : state) w.Step(Clock::kHeadlessFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesWaitingFrame)->Arg(100)->Arg(1000);

// Every routine resumes in every frame.
void BM_RoutinesResumingFrame(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Looper& l = w.scene().CreateObject("Gif").AddComponent<Looper>();
        StartRoutine(l.Loop(0.0f));
    }
    for (auto _ : state) w.Step(Clock::kHeadlessFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesResumingFrame)->Arg(100)->Arg(1000);

// A routine made, started, resumed once and freed: one coroutine frame.
void BM_RoutineStartToEnd(benchmark::State& state) {
    World w;
    Looper& l = w.scene().CreateObject("Player").AddComponent<Looper>();
    for (auto _ : state) {
        StartRoutine(l.Once());
        w.Step(Clock::kHeadlessFrame);
    }
}
BENCHMARK(BM_RoutineStartToEnd);

void BM_TweensFrame(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& o = w.scene().CreateObject("Banknote");
        if (i % 2)
            Tween::Jump(o.transform, Vec3(5, 0, 5), 3.0f, 1, 1e6f);
        else
            Tween::Float(o.AddComponent<Looper>(), &Looper::value, 1.0f, 1e6f);
    }
    w.RunFrames(2);
    for (auto _ : state) w.Step(Clock::kHeadlessFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweensFrame)->Arg(100)->Arg(1000);

// A one-frame tween with a completion call, from start to its end.
void BM_TweenStartToEnd(benchmark::State& state) {
    World w;
    GameObject& o = w.scene().CreateObject("Coin");
    int ends = 0;
    for (auto _ : state) {
        Tween::Move(o.transform, Vec3(1, 2, 3), 0.0f).OnComplete([&ends] { ++ends; });
        w.Step(Clock::kHeadlessFrame);
    }
    benchmark::DoNotOptimize(ends);
}
BENCHMARK(BM_TweenStartToEnd);

}  // namespace
