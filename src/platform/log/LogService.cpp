/*
 * Keeps each line with its level prefix and, while echo is on, prints it through spdlog without
 * that prefix. The static Log calls need a current World.
 */
#include "platform/log/LogService.h"

#include <spdlog/spdlog.h>

#include "platform/loop/World.h"

namespace lc {

void LogService::Info(const std::string& line) {
    lines_.push_back("info: " + line);
    // The line is an argument and not the format, so braces in it print unchanged.
    if (echo_) spdlog::info("{}", line);
}

void LogService::Warn(const std::string& line) {
    lines_.push_back("warning: " + line);
    if (echo_) spdlog::warn("{}", line);
}

void LogService::Error(const std::string& line) {
    lines_.push_back("error: " + line);
    if (echo_) spdlog::error("{}", line);
}

void Log::Info(const std::string& line) { World::Current()->services().Get<LogService>().Info(line); }
void Log::Error(const std::string& line) { World::Current()->services().Get<LogService>().Error(line); }

}  // namespace lc
