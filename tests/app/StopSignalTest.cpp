// A stop (SIGTERM, SIGHUP, Ctrl-C) at any moment of start-up, even while the
// shared libraries are still being mapped, ends the run as a stop does: the
// dump is written and the save closed. `lancafe` is a launcher that holds
// the signals back and starts the game (lancafe-game) in its place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A test's own folder, gone with everything in it when the test ends.
struct TempDir : lc::test::ScratchFolder {
    TempDir() : ScratchFolder("lancafe-stop") {}
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The wait status of child `pid`, or -1 when it has not ended within a
// minute (a stop held back for good never ends the run).
int WaitFor(pid_t pid) {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(5ms);
    }
    return -1;
}

// A program started with posix_spawn, as a shell or a service manager starts
// it; standard output and error go to `output`. Killed if a test leaves it.
class Spawned {
public:
    Spawned(const std::string& program, const std::vector<std::string>& argv, const fs::path& output) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &files, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Spawned() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    int Wait() {
        const int status = WaitFor(pid_);
        if (status != -1) pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

std::string Ending(int status) {
    if (status == -1) return "still running after a minute";
    if (WIFSIGNALED(status)) return std::string("ended by ") + strsignal(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

// SQLite's own check of the save, "ok" when it is sound.
std::string IntegrityOf(const fs::path& save) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

// A headless run with no end of its own: only a stop ends it.
std::vector<std::string> EndlessRun(const TempDir& dir) {
    return {"lancafe",       "--headless", "--quiet", "--scene", lc::test::Fixture("scenes/cli_demo.json"),
            "--save",        (dir / "prefs.db").string(),
            "--dump-state", (dir / "dump.json").string()};
}

// What a stopped run must leave: a clean exit, its dump and a sound save.
void ExpectEndedAsAStop(int status, const TempDir& dir) {
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << Ending(status) << "\n" << ReadFile(dir / "out.txt");
    ASSERT_TRUE(fs::exists(dir / "dump.json")) << ReadFile(dir / "out.txt");
    const auto dump = nlohmann::json::parse(ReadFile(dir / "dump.json"), nullptr, false);
    EXPECT_TRUE(dump.is_object() && dump.contains("frames")) << ReadFile(dir / "dump.json");
    EXPECT_EQ(IntegrityOf(dir / "prefs.db"), "ok");
}

// The signals of a process held back (SigBlk), caught (SigCgt) or ignored
// (SigIgn), from /proc: bit n-1 stands for signal n.
std::uint64_t SignalSet(const std::string& status, const std::string& field) {
    const std::size_t at = status.find("\n" + field + ":");
    if (at == std::string::npos) return 0;
    return std::stoull(status.substr(at + field.size() + 2), nullptr, 16);
}
bool InSet(std::uint64_t set, int signal) { return (set >> (signal - 1)) & 1; }

// Whether the program has run its first lines: from then on it holds the
// stop signals back (the launcher, the game while it loads) or catches them.
// Before, while the kernel still sets the program up, a signal ends any
// program whatever it would do, so the moments are counted from here.
bool HasBegun(pid_t pid) {
    const fs::path status = "/proc/" + std::to_string(pid) + "/status";
    for (auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;) {
        const std::string text = ReadFile(status);
        if (InSet(SignalSet(text, "SigBlk") | SignalSet(text, "SigCgt"), SIGTERM)) return true;
        // A busy wait could hold the processor the program needs to begin.
        std::this_thread::sleep_for(100us);
    }
    return false;
}

}  // namespace

TEST(StopSignal, ATermOrHupAtAnyMomentOfStartUpEndsTheRunWithItsDumpAndASoundSave) {
    for (int signal : {SIGTERM, SIGHUP}) {
        for (int delayMs : {0, 1, 2, 5, 10}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " " + std::to_string(delayMs) + " ms after the start");
            TempDir dir;
            Spawned game(LANCAFE_BINARY, EndlessRun(dir), dir / "out.txt");
            ASSERT_GT(game.pid(), 0);
            ASSERT_TRUE(HasBegun(game.pid()));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            ::kill(game.pid(), signal);
            ExpectEndedAsAStop(game.Wait(), dir);
            if (HasFatalFailure()) return;
        }
    }
}

// The game's side, without any race: a stop already waiting, held back, when
// the game starts is taken by its handler at once, before the first frame.
TEST(StopSignal, AStopHeldBackUntilTheGameStartsEndsItBeforeItsFirstFrame) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        const std::vector<std::string> argv = EndlessRun(dir);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, signal);
            sigprocmask(SIG_BLOCK, &held, nullptr);
            ::kill(::getpid(), signal);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(LANCAFE_BINARY, args.data());
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        const int status = WaitFor(pid);
        if (status == -1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ExpectEndedAsAStop(status, dir);
        if (HasFatalFailure()) return;
        EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "dump.json"))["frames"], 0);
    }
}

// The launcher alone, beside a stand-in for the game: `#!/bin/cat` makes the
// stand-in print itself and then, given /proc/self/status, the state the
// launcher handed over.
TEST(Launcher, StartsTheGameBesideItInItsOwnProcessWithTheStopSignalsHeldBack) {
    TempDir dir;
    fs::copy_file(LANCAFE_BINARY, dir / "lancafe");
    std::ofstream(dir / "lancafe-game") << "#!/bin/cat\n";
    fs::permissions(dir / "lancafe-game", fs::perms::owner_all);
    Spawned launcher((dir / "lancafe").string(), {"lancafe", "/proc/self/status"}, dir / "out.txt");
    const pid_t pid = launcher.pid();
    ASSERT_GT(pid, 0);
    const int status = launcher.Wait();
    const std::string out = ReadFile(dir / "out.txt");
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << Ending(status) << "\n" << out;
    EXPECT_EQ(out.rfind("#!/bin/cat\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nPid:\t" + std::to_string(pid) + "\n"), std::string::npos) << out;
    const std::uint64_t held = SignalSet(out, "SigBlk");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) EXPECT_TRUE(InSet(held, signal)) << strsignal(signal) << "\n" << out;
    EXPECT_TRUE(InSet(SignalSet(out, "SigIgn"), SIGXFSZ)) << out;
}

TEST(Launcher, WithoutTheGameBesideItSaysWhereItLookedAndExitsTwo) {
    TempDir dir;
    fs::copy_file(LANCAFE_BINARY, dir / "lancafe");
    const lc::test::ProgramRun run = lc::test::RunProgram((dir / "lancafe").string() + " --headless");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_EQ(run.output,
              "lancafe: cannot start the game " + (dir / "lancafe-game").string() + ": No such file or directory\n");
}

// The game runs as the very process that was started, with the command line
// it was given, and catches the stop signals there.
TEST(Launcher, TheGameKeepsTheProcessAndTheCommandLine) {
    TempDir dir;
    const std::vector<std::string> argv = EndlessRun(dir);
    Spawned game(LANCAFE_BINARY, argv, dir / "out.txt");
    ASSERT_GT(game.pid(), 0);
    const fs::path proc = "/proc/" + std::to_string(game.pid());
    std::string status;
    for (auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;) {
        status = ReadFile(proc / "status");
        if (InSet(SignalSet(status, "SigCgt"), SIGTERM)) break;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(InSet(SignalSet(status, "SigCgt"), SIGTERM)) << status;
    EXPECT_FALSE(InSet(SignalSet(status, "SigBlk"), SIGTERM)) << status;
    EXPECT_EQ(fs::read_symlink(proc / "exe").filename(), "lancafe-game");
    std::string commandLine;
    for (const std::string& a : argv) commandLine += a + '\0';
    EXPECT_EQ(ReadFile(proc / "cmdline"), commandLine);
    ::kill(game.pid(), SIGTERM);
    ExpectEndedAsAStop(game.Wait(), dir);
}
