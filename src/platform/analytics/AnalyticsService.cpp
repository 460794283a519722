/*
 * Records the start and the tracking request in the event log and passes one answer to the waiting
 * listener. BindWorld has to come before a request, or no automatic answer is scheduled.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/loop/DeferredCalls.h"
#include "platform/loop/World.h"

namespace lc {

const char* TrackingAnswerName(TrackingAnswer a) {
    switch (a) {
        case TrackingAnswer::NotDetermined: return "not_determined";
        case TrackingAnswer::Restricted: return "restricted";
        case TrackingAnswer::Denied: return "denied";
        case TrackingAnswer::Authorized: return "authorized";
    }
    return "?";
}

void AnalyticsService::Start() {
    if (started_) return;
    started_ = true;
    log_.Record("analytics_start");
}

void AnalyticsService::RequestTrackingPermission(std::function<void(TrackingAnswer)> listener) {
    requested_ = true;
    listener_ = std::move(listener);
    log_.Record("tracking_permission_requested");
    if (!autoAnswer_) return;
    // If Answer() is called before the next frame, it uses up the listener and this later call
    // does nothing.
    if (world_) world_->System<DeferredCalls>().NextFrame([this] { Answer(TrackingAnswer::NotDetermined); });
}

void AnalyticsService::BindWorld(World& world) {
    world_ = &world;
    log_.BindClock(world.clock());
}

void AnalyticsService::Answer(TrackingAnswer answer) {
    if (!listener_) return;  // one answer per request
    // Emptied before the call, so a listener that makes a new request does not have it wiped
    // afterwards.
    auto listener = std::move(listener_);
    listener_ = nullptr;
    log_.Record(std::string("tracking_answer_") + TrackingAnswerName(answer));
    listener(answer);
}

}  // namespace lc
