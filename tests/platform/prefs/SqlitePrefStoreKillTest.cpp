// A game killed at any moment (kill -9, the phone's task killer) must leave
// a file that opens, is intact and holds every write that had returned.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
