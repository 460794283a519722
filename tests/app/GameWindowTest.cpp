// The game program itself in a real window on a private X server: a click
// with a real mouse event on an interface button runs its operation.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "support/ScratchFolder.h"
#include "support/XServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The game running in the background, killed if a test leaves it behind.
class GameProcess {
public:
    bool Start(const std::string& display, const std::vector<std::string>& args) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DISPLAY", display.c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(LANCAFE_BINARY));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LANCAFE_BINARY, argv.data());
            ::_exit(127);
        }
        return pid_ > 0;
    }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
            return false;
        }
        return true;
    }
    // The exit code, waiting at most `limit`; -1 when it had to be killed.
    int Wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        return code_;
    }
    ~GameProcess() { Wait(0ms); }

private:
    pid_t pid_ = -1;
    int code_ = -1;
};

}  // namespace

TEST(GameWindow, ARealClickOnAButtonRunsItsOperation) {
    lc::test::XSession server;
    LC_START_X_SESSION_OR_SKIP(server);

    const lc::test::ScratchFolder dir("lancafe-window");
    const fs::path dump = dir / "dump.json";
    GameProcess game;
    ASSERT_TRUE(game.Start(server.display(), {"--scene", lc::test::Fixture("scenes/window_button.json"), "--save",
                                              (dir / "prefs.db").string(), "--seconds", "6", "--dump-state",
                                              dump.string()}));
    const std::string first = server.WaitForGameWindow([&] { return game.running(); });
    ASSERT_FALSE(first.empty()) << "the game's window never appeared";
    // Frames drawn and the button laid out, even in an unoptimised build.
    std::this_thread::sleep_for(1500ms);
    server.Click(first, 270, 720, 300ms);

    ASSERT_EQ(game.Wait(30s), 0);
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["objects"]["Seats/Computer/Screen"]["active"], true);
}

// The cafe itself: the player walks into the upgrade area, the panel opens,
// and real clicks switch to the upgrade page, buy the first helper speed
// level and close the panel, which brings the staff page back.
TEST(GameWindow, TheUpgradePanelOpensInTheUpgradeAreaAndItsButtonsWorkWithClicks) {
    lc::test::XSession server;
    LC_START_X_SESSION_OR_SKIP(server);

    const lc::test::ScratchFolder dir("lancafe-panel");
    const fs::path dump = dir / "dump.json";
    const fs::path walk = dir / "walk.txt";
    // From the player's start to the upgrade area in the north-west corner,
    // and, once the panel is closed, a second to the east.
    std::ofstream(walk) << "0.3 key Left down\n0.99 key Left up\n0.99 key Up down\n2.06 key Up up\n"
                        << "10.0 key Right down\n11.0 key Right up\n";
    GameProcess game;
    ASSERT_TRUE(game.Start(server.display(),
                           {"--save", (dir / "prefs.db").string(), "--seconds", "12", "--dump-state", dump.string(),
                            "--input-script", walk.string(), "--set", "Tutorial=1", "--set", "CashierDirection=1",
                            "--set", "CashierTutorial=2", "--set", "FirstCustomerTutorial=1", "--set",
                            "ComputerCount=2", "--set", "AutoHelper=1", "--set", "HelperCount=1", "--set",
                            "Score=5000"}));
    const std::string first = server.WaitForGameWindow([&] { return game.running(); });
    ASSERT_FALSE(first.empty()) << "the game's window never appeared";
    auto click = [&](int x, int y) {
        server.Click(first, x, y, 200ms);
        std::this_thread::sleep_for(400ms);
    };
    // The walk takes about 2 s and the panel opens half a second after it.
    std::this_thread::sleep_for(5000ms);
    click(375, 285);  // the "Upgrades" tab
    click(388, 492);  // the helper speed card's buy button, 500
    click(498, 195);  // the close button

    ASSERT_EQ(game.Wait(40s), 0);
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["prefs"]["HelperSpeed"], 2);
    EXPECT_EQ(state["prefs"]["Score"], 4500);
    EXPECT_EQ(state["objects"]["Interface/UpgradePanel"]["active"], false);
    EXPECT_EQ(state["objects"]["Interface/UpgradePanel/Window/StaffPage"]["active"], true);
    EXPECT_EQ(state["objects"]["Interface/UpgradePanel/Window/UpgradePage"]["active"], false);
    EXPECT_GT(state["objects"]["Player"]["position"][0].get<double>(), -14.25) << "free to walk again";
}
