/*
 * Suspending records the waiting coroutine as its root's leaf before arming the root with the
 * scheduler.
 */
#include "platform/routine/RoutineWait.h"

#include "platform/routine/RoutineScheduler.h"

namespace lc {

void RoutineWait::await_suspend(RoutinePromise::Handle awaiting) const noexcept {
    RoutinePromise& root = *awaiting.promise().root;
    root.leaf = awaiting;
    root.scheduler->Arm(root, clock_, seconds_);
}

}  // namespace lc
