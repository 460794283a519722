#pragma once
// Small components and counters shared by the routine tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/World.h"
#include "platform/routine/Routine.h"

namespace lc::test {

// Lives in a coroutine frame: counts the frames not yet freed.
struct FrameAlive {
    static inline int count = 0;
    FrameAlive() { ++count; }
    ~FrameAlive() { --count; }
    FrameAlive(const FrameAlive&) = delete;
    FrameAlive& operator=(const FrameAlive&) = delete;
};

// Notes the frame of each step of its routines.
struct Stepper : Component {
    std::vector<std::int64_t> stepFrames;

    std::int64_t frame() const { return world().clock().frameCount; }

    Routine WaitOnce(float seconds) {
        FrameAlive alive;
        stepFrames.push_back(frame());
        co_await Wait(seconds);
        stepFrames.push_back(frame());
    }
    Routine WaitUnscaledOnce(float seconds) {
        FrameAlive alive;
        stepFrames.push_back(frame());
        co_await WaitUnscaled(seconds);
        stepFrames.push_back(frame());
    }
    Routine NextFrameOnce() {
        FrameAlive alive;
        stepFrames.push_back(frame());
        co_await NextFrame();
        stepFrames.push_back(frame());
    }
    // Never returns on its own.
    Routine Forever(float seconds) {
        FrameAlive alive;
        for (;;) {
            stepFrames.push_back(frame());
            co_await Wait(seconds);
        }
    }
};

}  // namespace lc::test
