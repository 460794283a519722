#include <csignal>
#include <iostream>

#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/loop/Clock.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

int RunHeadless(lc::GameSession& session) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!session.finished() && !gStop) session.Frame(lc::Clock::kHeadlessFrame);
    session.Finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = lc::ParseCommandLine(argc, argv);
    if (auto* code = std::get_if<int>(&parsed)) return *code;
    const lc::Options& options = std::get<lc::Options>(parsed);
    try {
        lc::GameSession session(options);
        return RunHeadless(session);
    } catch (const lc::StartupError& e) {
        std::cerr << "lancafe: " << e.what() << "\n";
        return 1;
    }
}
