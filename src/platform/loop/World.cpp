/*
 * Drives a World's frames and tracks which World is current on each thread. Step advances the
 * clock, then takes components and systems through their phases, with the physics steps run from
 * an accumulator. Component hooks go through CallEach and system hooks through EachSystem; both
 * fix their count beforehand. The scene's notices about objects reach the systems through
 * EachSystem too, possibly inside a running pass.
 */
#include "platform/loop/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace lc {

namespace {
thread_local World* gCurrent = nullptr;
// Every live World of this thread, oldest first: when the current one goes,
// the youngest survivor takes over, whatever order the Worlds die in.
thread_local std::vector<World*> gLive;
std::atomic<std::uint64_t> gLastSerial{0};
}  // namespace

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

World::World() : serial_(++gLastSerial), services_(*this), scene_(*this, *this) {
    gLive.push_back(this);
    gCurrent = this;
}

World::~World() {
    gLive.erase(std::find(gLive.begin(), gLive.end(), this));
    if (gCurrent == this) gCurrent = gLive.empty() ? nullptr : gLive.back();
}

void World::CallEach(const std::vector<Component*>& list, void (Component::*hook)()) {
    // Size taken once: components added during the pass wait for the next one.
    const std::size_t n = list.size();
    // Indexed afresh each time, since a hook that adds a component may reallocate the vector; the
    // list must not shrink during the pass.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // isActiveAndEnabled() spelled out inline: a listed component always has its object.
        if (!c->resting() && c->started() && c->enabled() && c->gameObject().activeInHierarchy()) (c->*hook)();
    }
}

template <class F>
void World::EachSystem(F&& call) {
    // A system's hook that deactivates an object starts a nested pass; rebuilding there would
    // alter the list the outer pass is walking, so a stale order waits for depth 0.
    if (orderStale_ && passDepth_ == 0) {
        ordered_.clear();
        for (auto& s : systems_) ordered_.push_back(s.get());
        // Stable, so systems of equal Order() run in the order they were created.
        std::stable_sort(ordered_.begin(), ordered_.end(),
                         [](const WorldSystem* a, const WorldSystem* b) { return a->Order() < b->Order(); });
        orderStale_ = false;
    }
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } inPass(passDepth_);
    const std::size_t n = ordered_.size();
    for (std::size_t i = 0; i < n; ++i) call(*ordered_[i]);
}

FramePart World::PartOf(const WorldSystem& s) {
    switch (s.Order()) {
        case system_order::kPhysics: return FramePart::Physics;
        case system_order::kNavigation: return FramePart::Navigation;
        case system_order::kRoutines: return FramePart::Routines;
        case system_order::kTweens: return FramePart::Tweens;
        default: return FramePart::Other;
    }
}

void World::RunFixedSteps() {
    const double step = clock_.fixedDeltaTime;
    // With a step of 0.02 and frames of 1/60 s, the first frame runs no step, the second reaches
    // 0.0333 and runs one, and the third goes from 0.0133 to 0.03 and runs one, leaving 0.01.
    clock_.accumulator += clock_.deltaTime;
    int steps = 0;
    // A hair of slack so that three 1/60 s frames make exactly 2.5 steps' worth.
    while (clock_.accumulator + 1e-9 >= step) {
        if (steps == clock_.maxFixedStepsPerFrame) {
            // At the cap the whole steps still owed are dropped and only the fraction stays: 0.05
            // at a step of 0.02 becomes 0.01.
            clock_.accumulator = std::fmod(clock_.accumulator, step);
            break;
        }
        clock_.inFixedStep = true;
        const float frameDelta = clock_.deltaTime;
        // Code reading deltaTime during the step sees the step's length; the frame's own is put
        // back afterwards.
        clock_.deltaTime = clock_.fixedDeltaTime;
        CallEach(scene_.fixedUpdateList(), &Component::FixedUpdate);
        Lap(FramePart::GameLogic);
        EachSystem([this](WorldSystem& s) {
            s.FixedStep(clock_.fixedDeltaTime);
            LapAfter(s);
        });
        clock_.deltaTime = frameDelta;
        clock_.inFixedStep = false;
        clock_.accumulator -= step;
        clock_.fixedTime += step;
        ++clock_.fixedStepCount;
        ++steps;
    }
}

void World::Step(float frameSeconds) {
    MakeCurrent();
    clock_.unscaledDeltaTime = frameSeconds;
    clock_.deltaTime = frameSeconds * clock_.timeScale;
    clock_.unscaledTime += frameSeconds;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;
    if (parts_) parts_->BeginFrame();
    PrefStore& store = services_.Get<PrefStore>();
    store.BeginFrame();
    Lap(FramePart::Other);

    scene_.RunPendingStarts();
    Lap(FramePart::GameLogic);
    RunFixedSteps();
    scene_.RunPendingStarts();
    CallEach(scene_.updateList(), &Component::Update);
    Lap(FramePart::GameLogic);
    EachSystem([this](WorldSystem& s) {
        s.FrameUpdate(clock_.deltaTime);
        LapAfter(s);
    });
    CallEach(scene_.lateUpdateList(), &Component::LateUpdate);
    Lap(FramePart::GameLogic);
    scene_.FlushDestroyed();
    Lap(FramePart::DestroyFlush);
    // Comes after the flush, so what is written while objects are destroyed still belongs to this
    // frame's save.
    store.EndFrame();
    Lap(FramePart::Other);
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step(Clock::kHeadlessFrame);
}

void World::RunFor(double seconds) {
    RunFrames(static_cast<int>(std::llround(seconds * 60.0)));
}

void World::ObjectDeactivated(GameObject& o) {
    EachSystem([&o](WorldSystem& s) { s.ObjectDeactivated(o); });
}

void World::ObjectDestroyed(GameObject& o) {
    EachSystem([&o](WorldSystem& s) { s.ObjectDestroyed(o); });
}

}  // namespace lc
