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
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "state/SaveKeys.h"
#include "support/ScratchFolder.h"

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

// The game on the pad scene with a fresh save, its progress lines (one a
// purchase) coming through a pipe. It plays until a little after its last
// purchase unless killed first.
class Game {
public:
    Game(const std::string& save, const Start& start) {
        const std::string scene = std::string(LANCAFE_FIXTURES) + "/scenes/pad_purchases.json";
        const std::string count = "ComputerCount=" + std::to_string(start.computerCount);
        // The score goes last: a save holding it holds every --set value.
        const std::string score = "Score=" + std::to_string(start.score);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(LANCAFE_BINARY, LANCAFE_BINARY, "--headless", "--scene", scene.c_str(), "--save", save.c_str(),
                  "--seconds", start.seconds, "--set", "Tutorial=1", "--set", count.c_str(), "--set",
                  score.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        lines_ = fdopen(fds[0], "r");
    }
    ~Game() {
        if (pid_ > 0) Kill();
        if (lines_) std::fclose(lines_);
    }
    // Blocks until the game has told of its next purchase; false once it ended.
    bool NextPurchase() {
        char line[256];
        return lines_ && std::fgets(line, sizeof line, lines_) != nullptr;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    FILE* lines_ = nullptr;
};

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

using Seconds = std::chrono::duration<double>;

// A whole run that is not killed: it buys every pad and loses nothing. Gives
// the wall-clock waits for its purchase lines, the first (the game's start
// and the first pad's drain) and the later ones, so that the kills can be
// spread over the wait that follows a purchase.
struct Pace {
    std::vector<double> first;
    std::vector<double> between;
};

// The typical wait: a stall of a loaded machine in one run must not stretch
// every kill past the end of the purchases.
double Median(std::vector<double> waits) {
    if (waits.empty()) return 0;
    std::nth_element(waits.begin(), waits.begin() + waits.size() / 2, waits.end());
    return waits[waits.size() / 2];
}

void WholeRun(const Start& start, Pace& pace) {
    test::ScratchFolder dir("lancafe-kill");
    Game game(dir.File("save.db"), start);
    auto last = Clock::now();
    for (int line = 0; game.NextPurchase(); ++line) {
        const auto now = Clock::now();
        (line == 0 ? pace.first : pace.between).push_back(Seconds(now - last).count());
        last = now;
    }
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ran to its end";
    const Money m = ReadMoney(dir.File("save.db"), start);
    EXPECT_EQ(m.total, start.score) << "a run that was not killed";
    EXPECT_EQ(m.bought, kPads - start.computerCount);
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
        Pace pace;
        for (int run = 0; run < 3; ++run) WholeRun(start, pace);
        const double firstWait = Median(pace.first), betweenWait = Median(pace.between);
        // Each kill waits for a purchase line chosen at random, then for a
        // random part of the wait that follows it, so the kills fall all over
        // the drains and the completions however fast the machine runs the
        // game. One that comes before the save holds the start, or after the
        // last purchase, shows nothing and is tried again.
        const int purchases = kPads - start.computerCount;
        int landed = 0, midPurchase = 0, afterPurchases = 0, kills = 0;
        constexpr int kLanded = 20;
        constexpr int kMostKills = 200;
        for (; landed < kLanded && kills < kMostKills; ++kills) {
            test::ScratchFolder dir("lancafe-kill");
            const std::string save = dir.File("save.db");
            const int after = std::uniform_int_distribution<int>(0, purchases - 1)(random);
            const double wait = after == 0 ? firstWait : betweenWait;
            const double delay = std::uniform_real_distribution<double>(0.0, wait)(random);
            Game game(save, start);
            bool running = true;
            for (int line = 0; line < after && running; ++line) running = game.NextPurchase();
            std::this_thread::sleep_for(Seconds(delay));
            game.Kill();
            const Money m = ReadMoney(save, start);
            if (!m.started) continue;
            ASSERT_EQ(m.total, start.score) << "killed " << delay * 1000 << " ms after purchase " << after << ", with "
                                            << m.bought << " bought" << (m.midPurchase ? ", mid-purchase" : "");
            if (m.finished) continue;
            ++landed;
            midPurchase += m.midPurchase;
            afterPurchases += m.bought > 0;
        }
        EXPECT_EQ(landed, kLanded) << "of " << kills << " kills; " << midPurchase << " mid-purchase, "
                                   << afterPurchases << " after a purchase";
        EXPECT_GT(midPurchase, 0) << "some kills fell in the middle of a drain";
    }
}
