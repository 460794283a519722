#pragma once
// The client of the gameplay statistics service. Ours is local: it writes its
// events to a file in the save folder and sends nothing anywhere.
#include <functional>
#include <memory>

#include "platform/analytics/EventLog.h"

namespace lc {

class World;

enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

class AnalyticsService {
public:
    static std::unique_ptr<AnalyticsService> CreateDefault() { return std::make_unique<AnalyticsService>(); }
    AnalyticsService() = default;
    explicit AnalyticsService(EventLog log) : log_(std::move(log)) {}

    void Start();
    bool started() const { return started_; }
    // Asks the operating system for permission to track across apps; the
    // answer comes in a later frame. With no such prompt here, the answer is
    // NotDetermined unless a test answers first through Answer().
    void RequestTrackingPermission(std::function<void(TrackingAnswer)> listener);
    bool permissionRequested() const { return requested_; }
    // Delivers an answer to the pending request (the prompt's buttons).
    void Answer(TrackingAnswer answer);
    // The automatic answer of the missing prompt; tests turn it off.
    void SetAutoAnswer(bool on) { autoAnswer_ = on; }
    const EventLog& log() const { return log_; }
    void BindWorld(World& world);

private:
    World* world_ = nullptr;
    EventLog log_;
    std::function<void(TrackingAnswer)> listener_;
    bool started_ = false;
    bool requested_ = false;
    bool autoAnswer_ = true;
};

const char* TrackingAnswerName(TrackingAnswer a);

}  // namespace lc
