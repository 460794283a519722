#include "platform/routine/RoutinePromise.h"

#include "platform/routine/Routine.h"

namespace lc {

Routine RoutinePromise::get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }

std::coroutine_handle<> RoutinePromise::FinalStep::await_suspend(Handle self) const noexcept {
    RoutinePromise& p = self.promise();
    if (!p.parent) return std::noop_coroutine();
    p.root->leaf = p.parent;
    return p.parent;
}

}  // namespace lc
