/*
 * Keeps each event in memory and, when a path is set, also appends it as one JSON line.
 */
#include "platform/analytics/EventLog.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/loop/Clock.h"

namespace lc {

void EventLog::Record(const std::string& event) {
    events_.push_back(event);
    if (path_.empty()) return;
    const nlohmann::ordered_json line = {{"event", event}, {"time", clock_ ? clock_->time : 0.0}};
    // Taking the error code keeps a failed folder creation from throwing; the stream then fails to
    // open and the warning below reports it.
    std::error_code ec;
    const auto dir = std::filesystem::path(path_).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::ofstream out(path_, std::ios::app);
    out << line.dump() << "\n";
    // Statistics are never worth stopping the game for.
    if (!out) spdlog::warn("{}: cannot append the event \"{}\"", path_, event);
}

}  // namespace lc
