#include "platform/loop/World.h"

#include <cmath>

namespace lc {

namespace {
thread_local World* gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

World::World() : scene_(*this) {
    previous_ = gCurrent;
    gCurrent = this;
}

World::~World() {
    if (gCurrent == this) gCurrent = previous_;
}

void World::CallEach(const std::vector<Component*>& list, void (Component::*hook)()) {
    // Size taken once: components added during the pass wait for the next one.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started() && c->isActiveAndEnabled()) (c->*hook)();
    }
}

void World::RunFixedSteps() {
    const double step = clock_.fixedDeltaTime;
    clock_.accumulator += clock_.deltaTime;
    int steps = 0;
    // A hair of slack so that three 1/60 s frames make exactly 2.5 steps' worth.
    while (clock_.accumulator + 1e-9 >= step) {
        if (steps == clock_.maxFixedStepsPerFrame) {
            clock_.accumulator = std::fmod(clock_.accumulator, step);
            break;
        }
        clock_.inFixedStep = true;
        const float frameDelta = clock_.deltaTime;
        clock_.deltaTime = clock_.fixedDeltaTime;
        CallEach(scene_.fixedUpdateList(), &Component::FixedUpdate);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(clock_.fixedDeltaTime);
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

    SortSystems();
    scene_.RunPendingStarts();
    RunFixedSteps();
    scene_.RunPendingStarts();
    CallEach(scene_.updateList(), &Component::Update);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameUpdate(clock_.deltaTime);
    CallEach(scene_.lateUpdateList(), &Component::LateUpdate);
    scene_.FlushDestroyed();
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step(Clock::kHeadlessFrame);
}

void World::RunFor(double seconds) {
    RunFrames(static_cast<int>(std::llround(seconds * 60.0)));
}

void World::SortSystems() {
    if (systemsSorted_) return;
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    systemsSorted_ = true;
}

// Index loops: a call may create a system.
void World::NotifyDeactivated(GameObject& o) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDeactivated(o);
}

void World::NotifyDestroyed(GameObject& o) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDestroyed(o);
}

}  // namespace lc
