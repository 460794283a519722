/*
 * Logs activations and the outcome of a start, which is decided only when the deferred step runs,
 * so SetFailStart still counts until then.
 */
#include "platform/analytics/AttributionService.h"

#include "platform/loop/DeferredCalls.h"
#include "platform/loop/World.h"

namespace lc {

void AttributionService::Start(std::function<void()> done) {
    log_.Record("attribution_start_requested");
    auto finish = [this, done = std::move(done)] {
        started_ = !failStart_;
        log_.Record(started_ ? "attribution_started" : "attribution_start_failed");
        if (done) done();
    };
    // Without a world, `done` runs inside Start, before it returns.
    if (world_)
        world_->System<DeferredCalls>().NextFrame(std::move(finish));
    else
        finish();
}

void AttributionService::BindWorld(World& world) {
    world_ = &world;
    log_.BindClock(world.clock());
}

void AttributionService::RecordActivation() { log_.Record("app_activation"); }

}  // namespace lc
