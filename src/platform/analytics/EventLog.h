#pragma once
// Where an outside service's local stand-in writes its events: JSON lines
// {"event": "...", "time": <game seconds>} appended to a file, or kept in
// memory for tests.
#include <string>
#include <vector>

namespace lc {

struct Clock;

class EventLog {
public:
    // In memory only.
    EventLog() = default;
    // Appends each event to `path` (created with its folder when needed).
    explicit EventLog(std::string path) : path_(std::move(path)) {}

    // Events are stamped with this clock's game time (0 without one).
    void BindClock(const Clock& clock) { clock_ = &clock; }
    void Record(const std::string& event);
    const std::vector<std::string>& events() const { return events_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::vector<std::string> events_;
    const Clock* clock_ = nullptr;
};

}  // namespace lc
