#pragma once
// One running game: its scene, clock, services and engine systems, and the
// frame loop that drives them. Tests make as many Worlds as they like.
//
// A frame, in order:
//   1. Start of every component queued since the last frame (by start order)
//   2. physics steps of fixedDeltaTime from the accumulator, at most
//      maxFixedStepsPerFrame: FixedUpdate, then each system's FixedStep
//      (physics and its contact calls)
//   3. Start of components created during the physics steps
//   4. Update
//   5. systems' FrameUpdate: navigation, resumed routines, tweens
//   6. LateUpdate
//   7. removal of the objects destroyed during the frame
// The store saves what the frame wrote as one whole when the frame ends.
// Rendering follows outside the World.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/Clock.h"
#include "platform/loop/FrameParts.h"
#include "platform/loop/Services.h"
#include "platform/loop/WorldSystem.h"
#include "platform/scene/Scene.h"

namespace lc {

namespace world_detail {
// A small number for each system type, handed out as the type is first asked for.
inline std::size_t NextSystemId() {
    static std::size_t next = 0;
    return next++;
}
template <class S>
std::size_t SystemIdOf() {
    static const std::size_t id = NextSystemId();
    return id;
}
}  // namespace world_detail

class World final : private SceneObserver {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The World whose frame runs, or the last one made current; the game's
    // facades (Prefs, Input, Time, ...) reach their services through it.
    static World* Current();
    void MakeCurrent();
    // Never the same for two Worlds of one process, even when one is made
    // where another was freed.
    std::uint64_t serial() const { return serial_; }

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Services& services() { return services_; }

    // One frame lasting `frameSeconds` of real time.
    void Step(float frameSeconds);
    // Headless frames: each exactly 1/60 s.
    void RunFrames(int frames);
    // Headless frames covering `seconds` (rounded to whole frames).
    void RunFor(double seconds);

    // From the next frame on, each frame's parts are timed into `parts`
    // (nullptr: no longer).
    void MeasureParts(FrameParts* parts) { parts_ = parts; }

    // Found by the type's small number in a flat table: the game asks for
    // some systems every frame (a tween made, the main camera looked up).
    template <class S>
    S& System() {
        if (S* found = FindSystem<S>()) return *found;
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        const std::size_t id = world_detail::SystemIdOf<S>();
        if (id >= systemById_.size()) systemById_.resize(id + 1, nullptr);
        systemById_[id] = &ref;
        systems_.push_back(std::move(owned));
        orderStale_ = true;
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        const std::size_t id = world_detail::SystemIdOf<S>();
        return id < systemById_.size() ? static_cast<S*>(systemById_[id]) : nullptr;
    }

private:
    void ObjectDeactivated(GameObject& o) override;
    void ObjectDestroyed(GameObject& o) override;
    void RunFixedSteps();
    static void CallEach(const std::vector<Component*>& list, void (Component::*hook)());
    // Calls each system in Order(). A system created during a pass joins
    // from the next pass; the list a pass walks never changes under it.
    template <class F>
    void EachSystem(F&& call);
    void Lap(FramePart part) {
        if (parts_) parts_->Lap(part);
    }
    // The part a system's pass belongs to is asked of it only while parts are timed.
    void LapAfter(const WorldSystem& s) {
        if (parts_) parts_->Lap(PartOf(s));
    }
    static FramePart PartOf(const WorldSystem& s);

    std::uint64_t serial_;
    Clock clock_;
    Services services_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> ordered_;
    bool orderStale_ = false;
    int passDepth_ = 0;
    FrameParts* parts_ = nullptr;
    std::vector<WorldSystem*> systemById_;  // by world_detail::SystemIdOf, nullptr where none was made
    Scene scene_;  // last member: its objects go first, while systems still exist
};

}  // namespace lc
