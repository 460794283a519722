#pragma once
// Information, warning and error lines of one World. Each line goes to
// spdlog and is kept, as "info: ...", "warning: ..." or "error: ...", for
// tests and the state dump.
#include <memory>
#include <string>
#include <vector>

namespace lc {

class LogService {
public:
    static std::unique_ptr<LogService> CreateDefault() { return std::make_unique<LogService>(); }

    void Info(const std::string& line);
    void Warn(const std::string& line);
    void Error(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    // Also print through spdlog (on by default; tests may turn it off).
    void SetEcho(bool on) { echo_ = on; }

private:
    std::vector<std::string> lines_;
    bool echo_ = true;
};

// The current World's log, as the game writes to it.
struct Log {
    static void Info(const std::string& line);
    static void Error(const std::string& line);
};

}  // namespace lc
