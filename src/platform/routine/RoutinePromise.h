#pragma once
// The state a routine's coroutine frame carries: what it waits for, which
// frame to resume, and who awaits it when it runs nested inside another.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>

#include "platform/routine/RoutineFramePool.h"
#include "platform/scene/Component.h"

namespace lc {

class Routine;
class RoutineScheduler;

// What a suspended routine waits for.
enum class RoutineClock : std::uint8_t { NextFrame, Game, Unscaled };

class RoutinePromise {
public:
    using Handle = std::coroutine_handle<RoutinePromise>;

    // When the coroutine is a member function of a component, the first
    // argument is that component: the routine then knows its owner.
    RoutinePromise() = default;
    template <class Self, class... Args>
    explicit RoutinePromise(Self& self, Args&...) noexcept {
        // GCC 12 deduces Self as a reference here; clang does not.
        using Plain = std::remove_cvref_t<Self>;
        if constexpr (std::is_base_of_v<Component, Plain>)
            memberOf = const_cast<Plain*>(&self);
    }

    // Frames come from, and go back to, the pool of routine frames.
    static void* operator new(std::size_t bytes) { return RoutineFramePool::Take(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFramePool::Give(frame, bytes); }

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }

    // At its end a nested routine hands control back to the routine that
    // awaited it, within the same step; a top-level one returns to the
    // scheduler.
    struct FinalStep {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle self) const noexcept;
        void await_resume() const noexcept {}
    };
    FinalStep final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Root only: `next` runs on in this same step, once the frame that
    // suspended has returned to the scheduler.
    void HandOver(Handle next) noexcept {
        leaf = next;
        handedOver = true;
    }

    Component* memberOf = nullptr;
    // The top-level routine of a nest (itself when not nested) holds the
    // wait and the frame to resume for the whole nest.
    RoutinePromise* root = this;
    Handle parent;  // the routine awaiting this one
    Handle leaf;    // root only: the innermost running frame
    RoutineScheduler* scheduler = nullptr;  // root only
    double wakeAt = 0;
    std::int64_t notBeforeFrame = 0;
    RoutineClock clock = RoutineClock::NextFrame;
    bool running = false;  // root only: inside its step right now
    bool handedOver = false;  // root only: the step goes on in another frame of the nest
    bool ended = false;    // root only: its object went away during its step
    std::exception_ptr error;
};

}  // namespace lc
