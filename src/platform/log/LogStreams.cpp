/*
 * Replaces spdlog's default logger with one whose single sink picks the stream for each message by
 * its level.
 */
#include "platform/log/LogStreams.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace lc {

namespace {

// One sink for both streams keeps the order of the lines as they were logged.
class SplitStreamSink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    // The base sink calls this with its mutex held, so lines from several threads do not mix.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        std::FILE* out = msg.level >= spdlog::level::warn ? stderr : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        // Flushing after each line keeps the two streams in step when both go to one place.
        std::fflush(out);
    }
    void flush_() override {
        std::fflush(stdout);
        std::fflush(stderr);
    }
};

}  // namespace

void LogStreams::Route(bool quiet) {
    auto logger = std::make_shared<spdlog::logger>("", std::make_shared<SplitStreamSink>());
    logger->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
}

}  // namespace lc
