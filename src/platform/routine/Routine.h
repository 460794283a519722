#pragma once
// Timed routines: steps of a behaviour spread over frames, written as C++20
// coroutines.
//
//     Routine Controller_Player::CollectCash() {
//         ...
//         co_await Wait(0.02f);
//         ...
//     }
//     StartRoutine(CollectCash());
//
// A routine belongs to an object: the owner's object, or the object of the
// component whose member function it is. It ends when it returns, or when
// that object is destroyed or deactivated; a later reactivation does not
// bring it back. Its coroutine frame is freed as it ends.
//
// Timing (RoutineScheduler resumes routines after every Update of a frame,
// before tweens and LateUpdate):
//   - StartRoutine runs the code up to the first co_await at once, inside
//     the call, wherever it is made (Start, Update, a contact, another
//     routine, a tween's completion).
//   - `co_await Wait(s)` in a frame whose game time is t resumes in the first
//     LATER frame whose game time is at least t + s. Every phase of a frame
//     sees the same time, so a wait counts from the frame it is made in. At
//     60 frames a second, Wait(0.25f) made in frame f resumes in frame
//     f + 15; Wait(0) and NextFrame() resume in frame f + 1.
//   - WaitUnscaled(s) does the same on real time: it ignores timeScale.
//   - Routines resume in the order they were started.
//   - A routine may start others, and may `co_await Child()` another
//     routine: the child runs at once, its waits suspend the parent, and
//     the parent goes on when the child returns. The hand-over between the
//     two goes back through the scheduler, never straight from frame to
//     frame, so the game needs no tail calls (browsers without WebAssembly
//     tail calls run it too), and a deep nest uses no more stack than a
//     flat one.
//   - A component being disabled does not end its routines (only its
//     object matters). A routine started on an inactive object, or on one
//     destroyed this frame, never runs.
//   - An object destroyed during a frame resumes no routine in the rest of
//     that frame. A routine whose own step hides or destroys its object runs
//     on to its next co_await and ends there.
//   - Write routines as member functions, or as free functions taking their
//     values as parameters: the captures of a lambda die with the lambda,
//     long before its routine's later steps. Across a wait, hold other
//     objects as Ref<T>.
//   - An exception escaping a routine ends it and is rethrown from the call
//     that ran the step (StartRoutine or the frame).
#include <coroutine>
#include <utility>

#include "platform/routine/RoutinePromise.h"
#include "platform/routine/RoutineWait.h"

namespace lc {

class GameObject;

class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = RoutinePromise::Handle;

    Routine() = default;
    explicit Routine(Handle h) noexcept : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // The component whose member function made this routine, if any.
    Component* memberOf() const { return handle_ ? handle_.promise().memberOf : nullptr; }
    // Hands the frame over to its new owner (the scheduler).
    Handle Release() noexcept { return std::exchange(handle_, {}); }

    // `co_await Child();` inside another routine.
    struct NestedStep {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle awaiting) const noexcept;
        void await_resume() const;
    };
    NestedStep operator co_await() && noexcept { return {handle_}; }

private:
    void Reset() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Starts a routine that is a member function of a component; that
// component's object owns it. Throws std::logic_error for any other routine.
void StartRoutine(Routine routine);
// Starts a routine owned by `owner`'s object.
void StartRoutine(Component& owner, Routine routine);
void StartRoutine(GameObject& owner, Routine routine);

}  // namespace lc
