// Cost of the frame loop itself: an empty frame, and 1,000 objects whose
// component has a frame update.
#include <benchmark/benchmark.h>

#include "platform/loop/World.h"

namespace {

class Spinner : public lc::Component {
public:
    float angle = 0;
    void Update() override { angle += 0.01f; }
};

// Objects without any overridden hook cost nothing per frame.
class Inert : public lc::Component {};

void BM_EmptyFrame(benchmark::State& state) {
    lc::World world;
    world.RunFrames(2);
    for (auto _ : state) world.Step(lc::Clock::kHeadlessFrame);
}
BENCHMARK(BM_EmptyFrame);

void BM_ThousandUpdatingObjects(benchmark::State& state) {
    lc::World world;
    for (int i = 0; i < 1000; ++i) world.scene().CreateObject("Spinner").AddComponent<Spinner>();
    world.RunFrames(2);
    for (auto _ : state) world.Step(lc::Clock::kHeadlessFrame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandUpdatingObjects);

void BM_ThousandInertObjects(benchmark::State& state) {
    lc::World world;
    for (int i = 0; i < 1000; ++i) world.scene().CreateObject("Inert").AddComponent<Inert>();
    world.RunFrames(2);
    for (auto _ : state) world.Step(lc::Clock::kHeadlessFrame);
}
BENCHMARK(BM_ThousandInertObjects);

}  // namespace
