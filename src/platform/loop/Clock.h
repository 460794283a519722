#pragma once
#include <cstdint>

namespace lc {

// The time of one World. Game time runs at `timeScale`; unscaled time does not.
struct Clock {
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    float deltaTime = 0;          // game time of this frame (the step while in a physics step)
    float unscaledDeltaTime = 0;  // real time of this frame
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;           // game seconds since the first frame
    double unscaledTime = 0;   // real seconds since the first frame
    double fixedTime = 0;      // game seconds of the physics steps run
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    int maxFixedStepsPerFrame = 8;  // a slow frame drops the steps beyond this
    double accumulator = 0;
    bool inFixedStep = false;
};

}  // namespace lc
