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
#include "support/XServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PauseWindow, AHiddenWindowPausesAndARealClickOnQuitEndsTheRun) {
    const std::string xvfb = lc::test::FindProgram("Xvfb");
    const std::string xdotool = lc::test::FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    lc::test::PrivateXServer server;
    std::string error;
    ASSERT_TRUE(server.Start(xvfb, error)) << error;
    const auto x = [&](const std::string& args) { return lc::test::Xdotool(xdotool, server.display(), args); };

    const fs::path dir = fs::temp_directory_path() / ("lancafe-pause-" + std::to_string(::getpid()));
    fs::create_directories(dir);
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

    std::string window;
    for (int i = 0; i < 200 && window.empty() && !ended; ++i) {
        window = x("search --name 'LAN Cafe'");
        if (window.empty()) std::this_thread::sleep_for(50ms);
    }
    if (!window.empty()) {
        window = window.substr(0, window.find('\n'));
        std::this_thread::sleep_for(1s);
        x("windowunmap --sync " + window);
        std::this_thread::sleep_for(5s);
        x("windowmap --sync " + window);
        std::this_thread::sleep_for(1s);
        // The middle of Quit on the 540 x 960 window, from its top.
        x("mousemove --sync --window " + window + " 270 592");
        x("mousedown 1");
        std::this_thread::sleep_for(300ms);
        x("mouseup 1");
    }
    game.join();
    ASSERT_FALSE(window.empty()) << "the game's window never appeared: " << run.output;
    ASSERT_EQ(run.code, 0) << run.output;
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    // Five seconds out of sight and more on screen, yet the clock stood.
    EXPECT_LT(state["time"].get<double>(), 3.0);
    EXPECT_EQ(state["objects"]["Interface/Pause/PausePanel"]["active"], true);
    fs::remove_all(dir);
}
