#pragma once
// Where the wall time of a frame goes, for benchmarks and profiling: given to
// a World by World::MeasureParts, it holds each part's share of the last
// frame. Costs nothing while no World has one.
#include <array>
#include <chrono>

namespace lc {

enum class FramePart : int {
    GameLogic,     // the components' Start, FixedUpdate, Update and LateUpdate
    Physics,
    Navigation,
    Routines,
    Tweens,
    DestroyFlush,  // objects destroyed during the frame leaving the scene
    Other,         // the interface's systems, deferred calls, the save at the frame's end
    kCount,
};

class FrameParts {
public:
    static constexpr int kCount = static_cast<int>(FramePart::kCount);

    static const char* Name(FramePart part) {
        static constexpr const char* kNames[kCount] = {"game logic", "physics", "navigation", "routines",
                                                       "tweens",     "destroy flush", "other"};
        return kNames[static_cast<int>(part)];
    }

    // Seconds the part took in the last frame.
    double seconds(FramePart part) const { return last_[static_cast<int>(part)]; }

    void BeginFrame() {
        last_.fill(0.0);
        mark_ = Clock::now();
    }
    // The time since the last lap goes to `part`.
    void Lap(FramePart part) {
        const Clock::time_point now = Clock::now();
        last_[static_cast<int>(part)] += std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::array<double, kCount> last_{};
    Clock::time_point mark_{};
};

}  // namespace lc
