#pragma once
// The client of the install-attribution service. Ours is local: its start
// completes one frame later and it writes its events to a file in the save
// folder; nothing goes to the network.
#include <functional>
#include <memory>

#include "platform/analytics/EventLog.h"

namespace lc {

class World;

class AttributionService {
public:
    static std::unique_ptr<AttributionService> CreateDefault() { return std::make_unique<AttributionService>(); }
    AttributionService() = default;
    explicit AttributionService(EventLog log) : log_(std::move(log)) {}

    // Starts the client; `done` is called in the next frame, started or not.
    void Start(std::function<void()> done);
    bool IsStarted() const { return started_; }
    void RecordActivation();
    // Makes the next start fail, as an unreachable service would.
    void SetFailStart(bool fail) { failStart_ = fail; }
    const EventLog& log() const { return log_; }
    void BindWorld(World& world);

private:
    World* world_ = nullptr;
    EventLog log_;
    bool started_ = false;
    bool failStart_ = false;
};

}  // namespace lc
