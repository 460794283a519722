// The peer workload in our engine: a walled 30 m x 30 m floor, 60 movers
// (character controllers) and 40 trigger boxes that count the movers
// entering and leaving them, at 60 physics frames a second. The Godot
// project in bench/peer/godot builds the same, place for place; bench/peer.sh
// runs both and prints the ratio.
//
//   taskset -c 2 build-rel/bench/bench_peer [--benchmark_repetitions=3]
//
// PEER_FRAMES in the environment sets the frames timed (3000 unless set).
//
// Each run builds the scene, runs a second of warm-up frames, then
// times PEER_FRAMES frames alone: frames_per_s is those frames over their
// wall time; entries and exits are the areas' counts over the whole run;
// end_hash is a six-digit hash of the bits of the movers' final places, the
// same for two builds that move them the same way.
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/loop/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/GameObject.h"

namespace {

constexpr int kMovers = 60;
constexpr int kAreas = 40;
constexpr float kSpeed = 3.0f;       // metres a second
constexpr int kTurnFrames = 78;      // a new heading every 1.3 s at 60 Hz
constexpr float kTurn = 2.4f;        // radians: about 137 degrees, headings never repeat
constexpr float kRadius = 0.4f;
constexpr float kTipToTip = 1.8f;
constexpr int kWarmUpFrames = 60;
constexpr float kFrame = 1.0f / 60.0f;

int FramesToTime() {
    const char* text = std::getenv("PEER_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 3000;
}

struct PeerCounts {
    std::int64_t entries = 0, exits = 0;
};

// Walks straight at kSpeed and turns by kTurn every kTurnFrames frames,
// each mover at its own point of that cycle.
class PeerMover : public lc::Component {
public:
    int index = 0;
    float heading = 0;
    void FixedUpdate() override {
        if (frame_ > 0 && (frame_ + index * 7) % kTurnFrames == 0) heading += kTurn;
        ++frame_;
        const lc::Vec3 direction(std::cos(heading), 0.0f, std::sin(heading));
        controller_->Move(direction * (kSpeed * kFrame));
    }
    void Start() override { controller_ = gameObject().GetComponent<lc::CharacterController>(); }

private:
    lc::CharacterController* controller_ = nullptr;
    int frame_ = 0;
};

class PeerAreaCounter : public lc::Component {
public:
    PeerCounts* counts = nullptr;
    void OnTriggerEnter(lc::Collider&) override { ++counts->entries; }
    void OnTriggerExit(lc::Collider&) override { ++counts->exits; }
};

void Solid(lc::World& w, const lc::Vec3& centre, const lc::Vec3& size) {
    lc::GameObject& o = w.scene().CreateObject("Solid");
    o.transform.SetPosition(centre);
    o.AddComponent<lc::BoxCollider>().size = size;
}

void BuildPeerScene(lc::World& w, PeerCounts& counts, std::vector<lc::GameObject*>& movers) {
    Solid(w, lc::Vec3(0, -0.5f, 0), lc::Vec3(30, 1, 30));
    Solid(w, lc::Vec3(0, 1.5f, 15.15f), lc::Vec3(30.6f, 3, 0.3f));
    Solid(w, lc::Vec3(0, 1.5f, -15.15f), lc::Vec3(30.6f, 3, 0.3f));
    Solid(w, lc::Vec3(15.15f, 1.5f, 0), lc::Vec3(0.3f, 3, 30.6f));
    Solid(w, lc::Vec3(-15.15f, 1.5f, 0), lc::Vec3(0.3f, 3, 30.6f));
    for (int i = 0; i < kAreas; ++i) {
        lc::GameObject& area = w.scene().CreateObject("Area");
        area.transform.SetPosition(lc::Vec3(-12.25f + 3.5f * static_cast<float>(i % 8), 1.05f,
                                            -10.0f + 5.0f * static_cast<float>(i / 8)));
        auto& box = area.AddComponent<lc::BoxCollider>();
        box.size = lc::Vec3(2, 2, 2);
        box.SetTrigger(true);
        area.AddComponent<PeerAreaCounter>().counts = &counts;
    }
    for (int i = 0; i < kMovers; ++i) {
        lc::GameObject& mover = w.scene().CreateObject("Mover");
        movers.push_back(&mover);
        mover.transform.SetPosition(lc::Vec3(-13.5f + 3.0f * static_cast<float>(i % 10), 0.02f,
                                             -12.5f + 5.0f * static_cast<float>(i / 10)));
        auto& controller = mover.AddComponent<lc::CharacterController>();
        controller.radius = kRadius;
        controller.height = kTipToTip;
        controller.center = lc::Vec3(0, kTipToTip / 2, 0);
        auto& walk = mover.AddComponent<PeerMover>();
        walk.index = i;
        walk.heading = 0.3f + 0.7f * static_cast<float>(i);
    }
}

// FNV-1a over the bits of every mover's final position, cut to six digits
// so the benchmark's output prints it whole.
std::uint64_t EndPlacesHash(const std::vector<lc::GameObject*>& movers) {
    std::uint64_t h = 14695981039346656037ull;
    for (const lc::GameObject* mover : movers) {
        const lc::Vec3 p = mover->transform.position();
        for (const float v : {p.x, p.y, p.z}) {
            h ^= std::bit_cast<std::uint32_t>(v);
            h *= 1099511628211ull;
        }
    }
    return h % 1000000;
}

void BM_PeerWorkload(benchmark::State& state) {
    const int frames = FramesToTime();
    double seconds = 0;
    std::uint64_t endHash = 0;
    PeerCounts counts;
    for (auto _ : state) {
        lc::World world;
        world.clock().fixedDeltaTime = kFrame;  // one physics step a frame, as Godot's 60 Hz
        counts = {};
        std::vector<lc::GameObject*> movers;
        BuildPeerScene(world, counts, movers);
        for (int f = 0; f < kWarmUpFrames; ++f) world.Step(kFrame);
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) world.Step(kFrame);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds = took.count();
        state.SetIterationTime(seconds);
        endHash = EndPlacesHash(movers);
    }
    state.counters["frames"] = frames;
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["entries"] = static_cast<double>(counts.entries);
    state.counters["exits"] = static_cast<double>(counts.exits);
    state.counters["end_hash"] = static_cast<double>(endHash);
}

}  // namespace

BENCHMARK(BM_PeerWorkload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
