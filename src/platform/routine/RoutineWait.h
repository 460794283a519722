#pragma once
// What a routine can wait for: `co_await Wait(0.25f);`, `co_await
// WaitUnscaled(0.5f);`, `co_await NextFrame();`. The exact frame each one
// resumes in is described in Routine.h.
#include "platform/routine/RoutinePromise.h"

namespace lc {

class RoutineWait {
public:
    RoutineWait(RoutineClock clock, float seconds) : clock_(clock), seconds_(seconds) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutinePromise::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}

private:
    RoutineClock clock_;
    float seconds_;
};

// Game time: stretched by timeScale, stopped while it is 0.
inline RoutineWait Wait(float seconds) { return {RoutineClock::Game, seconds}; }
// Real time, whatever the timeScale.
inline RoutineWait WaitUnscaled(float seconds) { return {RoutineClock::Unscaled, seconds}; }
inline RoutineWait NextFrame() { return {RoutineClock::NextFrame, 0.0f}; }

}  // namespace lc
