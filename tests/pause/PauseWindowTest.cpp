// The game in a real window on a private X server: the window going out of
// sight pauses the cafe, and a real click on the panel's Quit ends the run
// as any end does, with the dump written and exit code 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "support/ScratchFolder.h"
#include "support/XServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PauseWindow, AHiddenWindowPausesAndARealClickOnQuitEndsTheRun) {
    lc::test::XSession server;
    LC_START_X_SESSION_OR_SKIP(server);

    const lc::test::ScratchFolder dir("lancafe-pause");
    const fs::path dump = dir / "dump.json";
    // Four seconds of game time would end the run by themselves; `timeout`
    // ends a game that never unpauses.
    const std::string command = "DISPLAY=" + server.display() + " SDL_AUDIODRIVER=dummy timeout 60 " +
                                LANCAFE_BINARY + " --save " + (dir / "p.db").string() + " --seconds 4 --dump-state " +
                                dump.string() + " --set Tutorial=1 --set CashierDirection=1";
    std::atomic<bool> ended{false};
    lc::test::ProgramRun run;
    std::thread game([&] {
        run = lc::test::RunProgram(command);
        ended = true;
    });

    const std::string window = server.WaitForGameWindow([&] { return !ended; });
    if (!window.empty()) {
        std::this_thread::sleep_for(1s);
        server.Run("windowunmap --sync " + window);
        std::this_thread::sleep_for(5s);
        server.Run("windowmap --sync " + window);
        std::this_thread::sleep_for(1s);
        // The middle of Quit on the 540 x 960 window, from its top.
        server.Click(window, 270, 592, 300ms);
    }
    game.join();
    ASSERT_FALSE(window.empty()) << "the game's window never appeared: " << run.output;
    ASSERT_EQ(run.code, 0) << run.output;
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    // Five seconds out of sight and more on screen, yet the clock stood.
    EXPECT_LT(state["time"].get<double>(), 3.0);
    EXPECT_EQ(state["objects"]["Interface/Pause/PausePanel"]["active"], true);
}
