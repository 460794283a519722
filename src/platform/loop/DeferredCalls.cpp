/*
 * Stamps each posted call with the next frame's number and runs it once the clock gets there, in
 * posting order.
 */
#include "platform/loop/DeferredCalls.h"

#include "platform/loop/World.h"

namespace lc {

void DeferredCalls::NextFrame(std::function<void()> call) {
    pending_.push_back({world_.clock().frameCount + 1, std::move(call)});
}

void DeferredCalls::FrameUpdate(float) {
    if (pending_.empty()) return;
    const std::int64_t now = world_.clock().frameCount;
    // Calls posted while these run wait for their own next frame.
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].frame <= now) {
            due_.push_back(std::move(pending_[i]));
            // Erasing moves the next entry to i, so i stays.
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // A call may post another; that grows pending_, not the list being walked.
    for (auto& p : due_) p.call();
    due_.clear();
}

}  // namespace lc
