// The long kill test: a seeded headless autoplay run is played once whole,
// in this process, and its committed save is recorded at the end of every
// frame. Then the game program plays the same run again and again, each time
// killed with SIGKILL at a random moment. Every killed save must
//   - pass SQLite's integrity check,
//   - hold exactly the values of the whole run's save at the end of some
//     frame (or the empty save of before the first frame): a kill loses at
//     most the frame it fell in, never half of one,
//   - and play on: the autoplay continues from it, under --check, as far as
//     the whole run got.
//
//   lancafe_killtest [--kills N] [--seed S] [--seconds T] [--jobs J] [--game PATH] [--keep DIR]
//
// Exits 0 when every kill passed, 1 when one failed, 2 on a bad command line.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "app/GameSession.h"
#include "platform/loop/Clock.h"
#include "platform/prefs/PrefStore.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Save = std::map<std::string, int>;
using Clock = std::chrono::steady_clock;

// Game seconds a continuation is given, at the least, for what a kill lost.
constexpr double kLostVisitSeconds = 60.0;

struct Settings {
    int kills = 200;
    std::uint64_t seed = 1;
    double seconds = 1800;  // game time of the whole run: the autoplay finishes the game in about 27 minutes
    int jobs = 2;
    std::string game;
    std::string keep;  // where failed saves are kept
};

std::string Text(const Save& save) {
    std::string s;
    for (const auto& [k, v] : save) s += k + "=" + std::to_string(v) + " ";
    return s;
}

// The whole run, frame by frame: each distinct committed save and the last
// frame that ended with it.
struct Committed {
    std::unordered_map<std::string, long> lastFrame;
    Save final;
    long frames = 0;
};

Committed PlayWhole(const Settings& s, const fs::path& dir) {
    lc::Options o;
    o.headless = true;
    o.quiet = true;
    o.autoplay = true;
    o.seed = s.seed;
    o.seconds = s.seconds;
    o.save = (dir / "whole.db").string();
    Committed c;
    c.lastFrame[Text({})] = 0;  // killed before its first frame ended
    lc::GameSession session(o);
    lc::PrefStore& store = session.world().services().Get<lc::PrefStore>();
    while (!session.finished()) {
        session.Frame(session.FrameSeconds(lc::Clock::kHeadlessFrame));
        ++c.frames;
        Save now;
        for (const auto& [k, v] : store.All()) now[k] = v;
        c.lastFrame[Text(now)] = c.frames;
        c.final = std::move(now);
    }
    if (!session.Finish()) throw std::runtime_error("the whole run could not save its progress");
    return c;
}

std::vector<std::string> GameArgs(const Settings& s, const std::string& save, double seconds, bool check) {
    std::vector<std::string> a = {s.game,       "--headless", "--quiet", "--autoplay", "--seed", std::to_string(s.seed),
                                  "--seconds", std::to_string(seconds), "--save", save};
    if (check) a.push_back("--check");
    return a;
}

pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

// The exit status of a run of the game, or -1 when it would not start.
int Run(const std::vector<std::string>& args) {
    const pid_t pid = Start(args);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Integrity, then every key, of a killed save; an error text when it fails.
std::string ReadKilled(const std::string& path, Save& out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open the killed save";
    }
    std::string problem;
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
            return;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    };
    std::string integrity;
    query("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
        integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    });
    if (problem.empty() && integrity != "ok") problem = "integrity check: " + integrity;
    const bool hasTable = [&] {
        bool found = false;
        query("SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", [&](sqlite3_stmt*) { found = true; });
        return found;
    }();
    if (problem.empty() && hasTable)
        query("SELECT key, value FROM prefs", [&](sqlite3_stmt* st) {
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        });
    sqlite3_close(db);
    return problem;
}

// The continuation got at least as far as the whole run: every count and
// flag that only grows is at least where the whole run left it.
std::string BehindTheWholeRun(const Save& whole, const Save& continued) {
    for (const auto& [key, value] : whole) {
        if (key == "Score" || key.ends_with("Price")) continue;  // these fall as money is spent
        const auto it = continued.find(key);
        const int got = it == continued.end() ? 0 : it->second;
        if (got < value) return key + " is " + std::to_string(got) + ", the whole run reached " + std::to_string(value);
    }
    return "";
}

struct Outcome {
    double killedAfter = 0;  // seconds of wall time
    long frame = -1;         // the whole run's frame the killed save matched
    std::string failure;
};

Outcome KillOnce(const Settings& s, const Committed& whole, const fs::path& dir, int index, double killAfter) {
    Outcome o;
    o.killedAfter = killAfter;
    const fs::path folder = dir / ("kill-" + std::to_string(index));
    fs::create_directories(folder);
    const std::string save = (folder / "prefs.db").string();
    const pid_t pid = Start(GameArgs(s, save, s.seconds, false));
    if (pid < 0) {
        o.failure = "the game would not start";
        return o;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    Save killedSave;
    if (!fs::exists(save)) {
        o.frame = 0;  // killed before the save was made: nothing to lose
    } else {
        Save& killed = killedSave;
        if (std::string problem = ReadKilled(save, killed); !problem.empty()) {
            o.failure = problem;
        } else if (auto it = whole.lastFrame.find(Text(killed)); it == whole.lastFrame.end()) {
            o.failure = "the killed save is no frame's end of the whole run: " + Text(killed);
        } else {
            o.frame = it->second;
        }
    }
    if (o.failure.empty()) {
        // What the whole run had left to play after the frame the kill fell
        // in, and more for what the kill lost: the customers in the cafe and
        // the money they carried are not saved, so the continuation waits for
        // new ones to come in, play and pay (up to 25 s of the whole run's
        // pace in the first area). A fifth of the whole run, and at least a
        // minute, so that a short run's last customer does not decide it. A
        // tutorial cut short starts again from its beginning, so a save from
        // before its end plays the whole run again.
        const bool inTutorial = killedSave.find("Tutorial") == killedSave.end() || killedSave.at("Tutorial") == 0;
        const double played = inTutorial ? 0.0 : static_cast<double>(o.frame) / 60.0;
        const double rest = s.seconds - played + std::max(s.seconds / 5.0, kLostVisitSeconds);
        const int code = Run(GameArgs(s, save, rest, true));
        Save continued;
        if (code != 0) {
            o.failure = "the autoplay did not continue from the killed save: exit " + std::to_string(code);
        } else if (std::string problem = ReadKilled(save, continued); !problem.empty()) {
            o.failure = "after the continuation: " + problem;
        } else if (std::string behind = BehindTheWholeRun(whole.final, continued); !behind.empty()) {
            o.failure = "the continuation stopped short: " + behind;
        }
    }
    if (!o.failure.empty() && !s.keep.empty()) {
        fs::create_directories(s.keep);
        fs::copy(folder, fs::path(s.keep) / folder.filename(), fs::copy_options::recursive);
    }
    fs::remove_all(folder);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    s.game = (fs::path(argv[0]).parent_path() / "lancafe").string();
    CLI::App app{"Kills seeded headless autoplay runs at random moments and checks every killed save.",
                 "lancafe_killtest"};
    app.add_option("--kills", s.kills, "Runs to kill (default 200)")->check(CLI::Range(1, 100000));
    app.add_option("--seed", s.seed, "Seed of the game runs and of the kill moments (default 1)");
    app.add_option("--seconds", s.seconds, "Game seconds of the whole run (default 1800: the whole game)")
        ->check(CLI::Range(1.0, 36000.0));
    app.add_option("--jobs", s.jobs, "Kills at once (default 2)")->check(CLI::Range(1, 64));
    app.add_option("--game", s.game, "The game program (default: lancafe beside this one)");
    app.add_option("--keep", s.keep, "Keep the saves of failed kills in this folder");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "lancafe_killtest: " << e.what() << "\n";
        return 2;
    }
    // The whole run in this process is as quiet as the game's --quiet runs
    // and says nothing: only this tool's verdict is printed.
    spdlog::set_level(spdlog::level::off);
    const fs::path dir = fs::temp_directory_path() / ("lancafe-killtest-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    try {
        const auto started = Clock::now();
        const Committed whole = PlayWhole(s, dir);
        // The game program plays the same run whole once: its length in wall
        // time is the range of the kill moments, and its save must be the
        // in-process run's last one.
        const auto wholeStart = Clock::now();
        const std::string wholeSave = (dir / "program.db").string();
        if (const int code = Run(GameArgs(s, wholeSave, s.seconds, false)); code != 0)
            throw std::runtime_error("the whole run of the game program ended with exit " + std::to_string(code));
        const double wholeWall = std::chrono::duration<double>(Clock::now() - wholeStart).count();
        Save programFinal;
        if (std::string problem = ReadKilled(wholeSave, programFinal); !problem.empty() || programFinal != whole.final)
            throw std::runtime_error("the game program's whole run ended elsewhere than this one: " +
                                     Text(programFinal) + " against " + Text(whole.final));

        std::mt19937_64 random(s.seed);
        std::uniform_real_distribution<double> moment(0.0, wholeWall);
        std::vector<double> moments(static_cast<std::size_t>(s.kills));
        for (double& m : moments) m = moment(random);
        std::vector<Outcome> outcomes(moments.size());
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int j = 0; j < s.jobs; ++j)
            workers.emplace_back([&] {
                for (std::size_t i; (i = next++) < moments.size();)
                    outcomes[i] = KillOnce(s, whole, dir, static_cast<int>(i), moments[i]);
            });
        for (std::thread& w : workers) w.join();

        int failed = 0;
        long earliest = whole.frames, latest = 0;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const Outcome& o = outcomes[i];
            if (!o.failure.empty()) {
                ++failed;
                std::cerr << "lancafe_killtest: kill " << i + 1 << " after " << o.killedAfter << " s: " << o.failure
                          << "\n";
                continue;
            }
            earliest = std::min(earliest, o.frame);
            latest = std::max(latest, o.frame);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - started).count();
        std::printf(
            "lancafe_killtest: %d of %d kills left a save equal to a frame's end of the whole run, intact, that played "
            "on as far as it (seed %llu, %g s of game time, %ld frames, %zu distinct saves; kills at frames %ld to "
            "%ld; %.1f s of wall time for the whole run, %.0f s in all)\n",
            s.kills - failed, s.kills, static_cast<unsigned long long>(s.seed), s.seconds, whole.frames,
            whole.lastFrame.size(), earliest, latest, wholeWall, wall);
        fs::remove_all(dir);
        return failed == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "lancafe_killtest: " << e.what() << "\n";
        fs::remove_all(dir);
        return 1;
    }
}
