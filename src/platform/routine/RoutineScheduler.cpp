#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/loop/World.h"

namespace lc {

namespace {
// Clock values are sums of float frame lengths; a wait that ends within
// this much of a frame's time counts as over in that frame.
constexpr double kTimeSlack = 1e-5;
}  // namespace

RoutineScheduler::RoutineScheduler(World& world) : world_(world) { entries_.reserve(64); }

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.handle) std::exchange(e.handle, {}).destroy();
}

void RoutineScheduler::Start(GameObject& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.activeInHierarchy() || owner.destroyPending()) {
        h.destroy();
        return;
    }
    RoutinePromise& p = h.promise();
    p.scheduler = this;
    p.leaf = h;
    entries_.push_back({h, &owner, owner.handle()});
    Resume(entries_.size() - 1);
}

void RoutineScheduler::Arm(RoutinePromise& root, RoutineClock clock, float seconds) {
    const Clock& c = world_.clock();
    // Negative or NaN waits count as 0: the next frame.
    const double s = seconds > 0 ? seconds : 0.0;
    root.clock = clock;
    root.notBeforeFrame = c.frameCount + 1;
    root.wakeAt = (clock == RoutineClock::Unscaled ? c.unscaledTime : c.time) + s;
}

bool RoutineScheduler::OwnerRuns(const Entry& e) const {
    return world_.scene().IsAlive(e.ownerHandle) && !e.owner->destroyPending() && e.owner->activeInHierarchy();
}

bool RoutineScheduler::Due(const RoutinePromise& root) const {
    const Clock& c = world_.clock();
    if (c.frameCount < root.notBeforeFrame) return false;
    switch (root.clock) {
        case RoutineClock::NextFrame: return true;
        case RoutineClock::Game: return c.time + kTimeSlack >= root.wakeAt;
        case RoutineClock::Unscaled: return c.unscaledTime + kTimeSlack >= root.wakeAt;
    }
    return false;
}

void RoutineScheduler::Resume(std::size_t index) {
    const Routine::Handle h = entries_[index].handle;
    RoutinePromise& p = h.promise();
    ++busy_;
    p.running = true;
    // A step that enters or leaves a nested routine hands over to the next
    // frame of the nest, which this loop resumes.
    do {
        p.handedOver = false;
        p.leaf.resume();
    } while (p.handedOver);
    p.running = false;
    --busy_;
    if (h.done() || p.ended) {
        const std::exception_ptr error = p.error;
        End(index);
        CompactIfIdle();
        if (error) std::rethrow_exception(error);
    } else {
        CompactIfIdle();
    }
}

void RoutineScheduler::End(std::size_t index) {
    Routine::Handle h = entries_[index].handle;  // destroy() is not const in every library
    if (!h) return;
    if (h.promise().running) {
        // Its own step made its object go away: the step runs on to its next
        // wait, and the routine ends there.
        h.promise().ended = true;
        return;
    }
    entries_[index].handle = {};
    hasEnded_ = true;
    // Destroying the frame runs the destructors of its locals, which may
    // start or end routines; the entry is cleared first.
    h.destroy();
}

void RoutineScheduler::EndOwnedBy(const GameObject& object) {
    if (entries_.empty()) return;
    ++busy_;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].handle && entries_[i].owner == &object && entries_[i].ownerHandle == object.handle())
            End(i);
    --busy_;
    CompactIfIdle();
}

void RoutineScheduler::ObjectDeactivated(GameObject& object) { EndOwnedBy(object); }
void RoutineScheduler::ObjectDestroyed(GameObject& object) { EndOwnedBy(object); }

void RoutineScheduler::FrameUpdate(float) {
    ++busy_;
    struct Leave {
        RoutineScheduler& s;
        ~Leave() {
            --s.busy_;
            s.CompactIfIdle();
        }
    } leave{*this};
    // Routines started during this pass have already run their first step
    // and wait at least until the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.handle) continue;
        if (!OwnerRuns(e))
            End(i);
        else if (Due(e.handle.promise()))
            Resume(i);
    }
}

void RoutineScheduler::CompactIfIdle() {
    if (busy_ != 0 || !hasEnded_) return;
    hasEnded_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; }));
}

std::size_t RoutineScheduler::RunningOn(const GameObject& object) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.handle && e.owner == &object && e.ownerHandle == object.handle();
    }));
}

}  // namespace lc
