/*
 * Makes the routine object from its promise and, when a nested routine ends, queues its parent on
 * the root.
 */
#include "platform/routine/RoutinePromise.h"

#include "platform/routine/Routine.h"

namespace lc {

Routine RoutinePromise::get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }

void RoutinePromise::FinalStep::await_suspend(Handle self) const noexcept {
    RoutinePromise& p = self.promise();
    if (p.parent) p.root->HandOver(p.parent);
}

}  // namespace lc
