// A game killed at any moment (kill -9, the phone's task killer) loses no
// money: the real game program buys computers on a pad, is killed at random
// moments of a long drain and of a run of quick purchases, and after every
// kill the saved score plus what has been paid into pads is what it was
// before the first purchase.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "state/SaveKeys.h"

using namespace lc;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The prices of tests/fixtures/scenes/pad_purchases.json: pad 0, then 39 more.
constexpr int kPads = 40;
int PriceOf(int pad) { return pad == 0 ? 20000 : 500; }

struct Start {
    const char* name;
    int computerCount;  // bought before the run
    int score;
    const char* seconds;  // of game time: a little past the last purchase
};

class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = (fs::temp_directory_path() / "lancafe-kill-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Starts the game on the pad scene with a fresh save; it plays until a
// little after its last purchase (or for `seconds`) unless killed first.
pid_t StartGame(const std::string& save, const Start& start, const char* seconds = nullptr) {
    const std::string scene = std::string(LANCAFE_FIXTURES) + "/scenes/pad_purchases.json";
    const std::string count = "ComputerCount=" + std::to_string(start.computerCount);
    // The score goes last: a save holding it holds every --set value.
    const std::string score = "Score=" + std::to_string(start.score);
    const pid_t pid = fork();
    if (pid == 0) {
        execl(LANCAFE_BINARY, LANCAFE_BINARY, "--headless", "--scene", scene.c_str(), "--save", save.c_str(),
              "--seconds", seconds ? seconds : start.seconds, "--set", "Tutorial=1", "--set", count.c_str(), "--set", score.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

struct Money {
    bool started = false;  // every --set value had been saved
    int total = 0;         // score plus everything paid into pads this run
    int bought = 0;        // computers bought in the run
    bool midPurchase = false;
    bool finished = false;  // every pad bought
};

Money ReadMoney(const std::string& save, const Start& start) {
    auto store = SqlitePrefStore::Open(save);
    Money m;
    for (const auto& [key, value] : store->All()) m.started = m.started || key == keys::Score;
    if (!m.started) return m;
    const int count = store->GetInt(keys::ComputerCount);
    const int owed = store->GetInt(keys::ComputerBuyPrice);
    m.total = store->GetInt(keys::Score);
    for (int pad = start.computerCount; pad < count; ++pad) m.total += PriceOf(pad);
    if (owed != 0 && count < kPads) m.total += PriceOf(count) - owed;
    m.bought = count - start.computerCount;
    m.midPurchase = owed != 0 && owed != PriceOf(count);
    m.finished = count == kPads;
    return m;
}

// Wall-clock seconds of a run that is not killed: a whole one, or one that
// stops after its first frame (the time the game takes to start).
double RunSeconds(const Start& start, bool whole) {
    ScratchFolder dir;
    const auto began = Clock::now();
    const pid_t pid = StartGame(dir.File("save.db"), start, whole ? nullptr : "0");
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ran to its end";
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    if (whole) {
        const Money m = ReadMoney(dir.File("save.db"), start);
        EXPECT_EQ(m.total, start.score) << "a run that was not killed";
        EXPECT_EQ(m.bought, kPads - start.computerCount);
    }
    return seconds;
}

}  // namespace

TEST(ProgressKill, AKillAtAnyMomentOfADrainOrAPurchaseLosesNoMoney) {
    const Start starts[] = {
        {"the long drain of the first pad, then shorter purchases", 0, 40000, "108"},
        {"short purchases from the start", 1, 20000, "73"},
    };
    std::mt19937 random(20261224);
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        // The moments of the kills lie between the game's start and the
        // end of the longest of three whole runs.
        double full = 0, starting = 1e9;
        for (int run = 0; run < 3; ++run) {
            full = std::max(full, RunSeconds(start, true));
            starting = std::min(starting, RunSeconds(start, false));
        }
        // A machine busy with other work stretches runs and shifts them: a
        // kill that came too early or too late narrows the window a little
        // toward the moments that land.
        double earliest = 0.8 * starting, latest = full;
        // Kills until enough have landed while the game was buying (a kill
        // before the game started or after its last purchase shows nothing;
        // how long a run takes depends on the machine's load).
        int landed = 0, midPurchase = 0, afterPurchases = 0, kills = 0, early = 0, late = 0;
        constexpr int kLanded = 30;
        constexpr int kMostKills = 300;
        for (; landed < kLanded && kills < kMostKills; ++kills) {
            ScratchFolder dir;
            const std::string save = dir.File("save.db");
            const double after = std::uniform_real_distribution<double>(earliest, latest)(random);
            const pid_t pid = StartGame(save, start);
            std::this_thread::sleep_for(std::chrono::duration<double>(after));
            ::kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            const Money m = ReadMoney(save, start);
            if (!m.started) {
                ++early;
                earliest = std::min(earliest + 0.25 * (after - earliest), latest * 0.9);
                continue;
            }
            ASSERT_EQ(m.total, start.score) << "killed " << after * 1000 << " ms in, after " << m.bought
                                            << " purchase(s)" << (m.midPurchase ? ", mid-purchase" : "");
            if (m.finished) {
                ++late;
                latest = std::max(latest - 0.25 * (latest - after), earliest / 0.9);
                continue;
            }
            ++landed;
            midPurchase += m.midPurchase;
            afterPurchases += m.bought > 0;
        }
        EXPECT_EQ(landed, kLanded) << "of " << kills << " kills (" << early << " before the game started, " << late
                                   << " after its last purchase, in a whole run of " << full * 1000 << " ms); "
                                   << midPurchase << " mid-purchase, " << afterPurchases << " after a purchase";
    }
}
