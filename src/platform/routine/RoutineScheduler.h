#pragma once
// Runs the timed routines of one World: resumes each routine whose wait is
// over, once per frame after Update, and ends the routines of objects that
// are deactivated or destroyed. The timing rules are described in Routine.h.
//
// Steady frames allocate nothing: the routines sit in one reserved list,
// and a wait only writes into the routine's own frame.
#include <cstddef>
#include <vector>

#include "platform/loop/WorldSystem.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace lc {

class RoutineScheduler : public WorldSystem {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    int Order() const override { return system_order::kRoutines; }

    // Runs the routine's first step at once; it then belongs to `owner`.
    void Start(GameObject& owner, Routine routine);

    void FrameUpdate(float frameSeconds) override;
    void ObjectDeactivated(GameObject& object) override;
    void ObjectDestroyed(GameObject& object) override;

    // Routines started and not yet ended, in all or on one object.
    std::size_t runningCount() const;
    std::size_t RunningOn(const GameObject& object) const;

    // Called by a routine as it suspends on a wait.
    void Arm(RoutinePromise& root, RoutineClock clock, float seconds);

private:
    struct Entry {
        Routine::Handle handle;  // empty once ended
        GameObject* owner;
        ObjectHandle ownerHandle;
    };

    bool OwnerRuns(const Entry& e) const;
    bool Due(const RoutinePromise& root) const;
    void Resume(std::size_t index);
    void End(std::size_t index);
    void EndOwnedBy(const GameObject& object);
    void CompactIfIdle();

    World& world_;
    std::vector<Entry> entries_;
    // Loops over `entries_` in progress; the list is only compacted when
    // none is, so that indices held by those loops stay valid.
    int busy_ = 0;
    bool hasEnded_ = false;
};

}  // namespace lc
