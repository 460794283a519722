/*
 * Passes routines to the scheduler of their owner's world, and links a nested routine to the one
 * awaiting it.
 */
#include "platform/routine/Routine.h"

#include <stdexcept>

#include "platform/loop/World.h"
#include "platform/routine/RoutineScheduler.h"

namespace lc {

// Sharing the awaiting routine's root lets even a grandchild's waits reach the top frame. HandOver
// only records the child; the scheduler's loop resumes it once this frame has suspended.
void Routine::NestedStep::await_suspend(Handle awaiting) const noexcept {
    RoutinePromise& c = child.promise();
    c.parent = awaiting;
    c.root = awaiting.promise().root;
    c.root->HandOver(child);
}

// Rethrows inside the parent, which may catch it.
void Routine::NestedStep::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void StartRoutine(Routine routine) {
    Component* owner = routine.memberOf();
    if (!owner)
        throw std::logic_error(
            "StartRoutine: this routine is not a member function of a component; "
            "name its owner: StartRoutine(owner, routine)");
    StartRoutine(*owner, std::move(routine));
}

void StartRoutine(Component& owner, Routine routine) { StartRoutine(owner.gameObject(), std::move(routine)); }

void StartRoutine(GameObject& owner, Routine routine) {
    owner.world().System<RoutineScheduler>().Start(owner, std::move(routine));
}

}  // namespace lc
