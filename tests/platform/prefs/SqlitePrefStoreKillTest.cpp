// A game killed at any moment (kill -9, the phone's task killer) must leave
// a file that opens, is intact and holds every write that had returned.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PrefTestFiles.h"
#include "platform/prefs/SqlitePrefStore.h"

using namespace lc;
using namespace lc::test;

namespace {

std::string StepKey(int step) { return "Step" + std::to_string(step); }

// The child: from `first` on, writes a new key and overwrites "Score" with
// the step number, then tells the parent the step is done. Never returns.
[[noreturn]] void WriteForever(const std::string& path, int first, int reportFd) {
    try {
        auto store = SqlitePrefStore::Open(path);
        for (int step = first;; ++step) {
            store->SetInt(StepKey(step), step);
            store->SetInt("Score", step);
            if (write(reportFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

// The steps the child reported; the child is killed once `killAfter` have
// arrived, and whatever it reported before dying is read too.
std::vector<int> RunAndKill(const std::string& path, int first, std::size_t killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        WriteForever(path, first, fds[1]);
    }
    close(fds[1]);
    std::vector<int> reported;
    bool killed = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;  // a stuck child fails the test below
        int step = 0;
        if (read(fds[0], &step, sizeof step) != static_cast<ssize_t>(sizeof step)) break;
        reported.push_back(step);
        if (!killed && reported.size() >= killAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    if (!killed) kill(pid, SIGKILL);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    return reported;
}

}  // namespace

TEST(SqlitePrefStoreKill, EveryReportedWriteSurvivesKillNine) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    int first = 0;
    // Rounds of different lengths: each one opens the log the kill before
    // left behind, so recovery is tested under a kill too.
    for (std::size_t killAfter : {1u, 57u, 300u, 131u, 800u, 9u}) {
        const std::vector<int> reported = RunAndKill(path, first, killAfter);
        ASSERT_GE(reported.size(), killAfter);
        const int last = reported.back();

        EXPECT_EQ(SqlText(path, "PRAGMA integrity_check", true), "ok");
        auto store = SqlitePrefStore::Open(path);
        for (int step : reported) ASSERT_EQ(store->GetInt(StepKey(step)), step) << "lost after " << killAfter;
        // The kill may land after a write and before its report.
        const int score = store->GetInt("Score");
        EXPECT_TRUE(score == last || score == last + 1) << score << " after reported step " << last;
        EXPECT_EQ(store->GetInt(StepKey(last + 2)), 0);
        first = last + 2;
    }
}

// The writes of one frame reach the file together when the frame ends: a game
// killed inside a frame finds none of that frame's writes at the next start,
// and every write of the frames before it, however many keys each frame wrote.
TEST(SqlitePrefStoreKill, AFrameKilledHalfwayIsLostWholeAndTheFramesBeforeItAreKept) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    struct Case {
        const char* name;
        int framesEnded;    // whole frames before the kill
        int writesInLast;   // writes of the frame the kill lands in
    };
    for (const Case& c : {Case{"kill in the first frame", 0, 2}, Case{"kill after three frames", 3, 2},
                          Case{"kill after a frame, mid-way through five writes", 1, 5}}) {
        std::filesystem::remove(path);
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                auto store = SqlitePrefStore::Open(path);
                for (int frame = 1; frame <= c.framesEnded; ++frame) {
                    store->BeginFrame();
                    store->SetInt("ComputerBuyPrice", 500 - 10 * frame);
                    store->SetInt("Score", 1000 - 10 * frame);
                    store->EndFrame();
                }
                store->BeginFrame();
                for (int w = 0; w < c.writesInLast; ++w) store->SetInt("Late" + std::to_string(w), 1);
                store->SetInt("Score", -1);
                // Reads inside the frame see its writes at once.
                if (store->GetInt("Score") != -1 || store->GetInt("Late0") != 1) _exit(4);
                raise(SIGKILL);
            } catch (...) {
                _exit(2);
            }
            _exit(3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name << ": status " << status;

        auto store = SqlitePrefStore::Open(path);
        const int expectedPrice = c.framesEnded == 0 ? 0 : 500 - 10 * c.framesEnded;
        const int expectedScore = c.framesEnded == 0 ? 0 : 1000 - 10 * c.framesEnded;
        EXPECT_EQ(store->GetInt("ComputerBuyPrice"), expectedPrice) << c.name;
        EXPECT_EQ(store->GetInt("Score"), expectedScore) << c.name;
        for (int w = 0; w < c.writesInLast; ++w) EXPECT_EQ(store->GetInt("Late" + std::to_string(w)), 0) << c.name;
    }
}

// Closing the game saves the frame it was in, and a write made outside any
// frame (the command line's --set values) is saved before SetInt returns.
TEST(SqlitePrefStoreKill, ExitSavesTheLastFrameAndWritesOutsideFramesAreSavedAtOnce) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            {
                auto store = SqlitePrefStore::Open(path);
                store->BeginFrame();
                store->SetInt("Score", 70);
            }  // closed mid-frame, as at exit
            auto store = SqlitePrefStore::Open(path);
            store->SetInt("LandCount", 1);
            raise(SIGKILL);
        } catch (...) {
            _exit(2);
        }
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    auto store = SqlitePrefStore::Open(path);
    EXPECT_EQ(store->GetInt("Score"), 70);
    EXPECT_EQ(store->GetInt("LandCount"), 1);
}
