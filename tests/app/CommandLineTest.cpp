/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its
 * printed text, its save file and the JSON state it dumps. A test makes a scratch folder, points
 * --save and the other paths into it, runs the game through one of the small helpers, then reads
 * the results back with ReadFile. Exit code 0 stands for a good run, 2 for a refused start and 1
 * for a run whose progress could not be saved. Several tests run the game more than once on the
 * same save, and there the order of the runs is part of the check.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/ScratchFolder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// Runs the game binary with `args` (shell words), in headless mode unless the
// arguments say otherwise.
Result RunGame(const std::string& args) {
    lc::test::ProgramRun run = lc::test::RunGameProgram(args);
    // The local run is not const, so its output can be moved out instead of copied.
    return Result{run.code, std::move(run.output)};
}

// Reads in binary, so that comparisons of two results are comparisons of bytes. A file that cannot
// be opened gives an empty string, not an error; parsing that as JSON then throws and fails the
// test.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A test's own folder, gone with everything in it when the test ends.
struct TempDir : lc::test::ScratchFolder {
    TempDir() : ScratchFolder("lancafe-cli") {}
};

// Built during static initialisation, so Fixture has to work before main begins.
const std::string kScene = lc::test::Fixture("scenes/cli_demo.json");

}  // namespace

TEST(CommandLine, HelpAndVersionTellTheTruth) {
    const Result help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    // Flags are looked for as plain substrings: the test notices one that is gone from the help,
    // not one that is badly described. A new option is covered once it is added to this list.
    for (const char* flag : {"--headless", "--offscreen", "--seconds", "--scene", "--save", "--set", "--seed",
                             "--input-script", "--dump-state", "--screenshot", "--version"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    const Result version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    // The trailing space asks for something after the program's name without pinning the version
    // itself, so a new release does not break the test.
    EXPECT_NE(version.output.find("lancafe "), std::string::npos);
}

TEST(CommandLine, BadArgumentsStopWithOneClearLine) {
    TempDir dir;
    // Appended to each case, so that an argument accepted by mistake writes to the scratch folder
    // and not to a real save.
    const std::string save = "--save " + (dir / "p.db").string();
    struct Case {
        std::string args;
        std::string message;
    };
    // The arguments pass through a shell, so '' reaches the game as an empty argument and ' =5'
    // keeps its space. Rows with --seconds 1 have their mistake elsewhere; the bound ends the run
    // should that mistake ever be accepted. The numbers sit past their limits: 99999999999 is
    // above the 32-bit maximum of 2147483647, and 1e999 is above what a double holds, about
    // 1.8e308.
    const std::vector<Case> cases = {
        {"--headless --seconds 1 --set Score " + save, "--set: expected KEY=VALUE, got \"Score\""},
        {"--headless --seconds 1 --set Score=lots " + save, "the value must be a 32-bit integer"},
        {"--headless --seconds 1 --set Score=99999999999 " + save, "the value must be a 32-bit integer"},
        {"--headless --offscreen " + save, "exclude each other"},
        {"--headless --scene no/such/scene.json " + save, "no/such/scene.json"},
        // A run that would never end, and a bound nobody can read.
        {"--headless --seconds nan " + save, "--seconds: expected a number of seconds, 0 or more, got \"nan\""},
        {"--headless --seconds inf " + save, "--seconds: expected a number of seconds, 0 or more, got \"inf\""},
        {"--headless --seconds -1 " + save, "--seconds: expected a number of seconds, 0 or more, got \"-1\""},
        {"--headless --seconds 1e999 " + save, "got \"1e999\""},
        {"--headless --seconds '' " + save, "--seconds: expected a number of seconds, 0 or more, got \"\""},
        {"--headless --seconds 1 --scene '' " + save, "--scene: the path is empty"},
        {"--headless --seconds 1 --dump-state '' " + save, "--dump-state: the path is empty"},
        {"--headless --seconds 1 --set ' =5' " + save, "--set: expected KEY=VALUE, got \" =5\""},
        // A seed is 0 to 2^64-1: a minus sign or one past the top would
        // silently become another seed.
        {"--headless --seconds 1 --seed -1 " + save,
         "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
        {"--headless --seconds 1 --seed 18446744073709551616 " + save, "got \"18446744073709551616\""},
        {"--headless --seconds 1 --seed 7x " + save, "got \"7x\""},
        // The parser's own errors end with the same code as ours.
        {"--headless --no-such-flag " + save, "--no-such-flag"},
        {"--headless --width 5 " + save, "--width"},
        {"--headless --input-script no/such/script.txt " + save, "no/such/script.txt"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        // Exactly one line break: a usage text or a second error after the message would fail
        // here, and so would a message without its final newline.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << "\n" << r.output;
        EXPECT_LT(r.output.size(), 200u) << c.args << "\n" << r.output;
    }
}

// An empty --save must not fall back to the player's real save.
TEST(CommandLine, AnEmptySavePathIsRefusedAndTheRealSaveLeftAlone) {
    TempDir home;
    // Both variables point into the scratch folder, so a fallback to the default save would leave
    // something there for the emptiness check to find. The data folder is not created beforehand,
    // so its mere appearance counts too.
    const std::string env = "env HOME=" + (home / "").string() + " XDG_DATA_HOME=" + (home / "data").string() + " ";
    // Uses RunProgram because the env prefix has to stand before the binary. Score=5 gives the run
    // something to write, had the empty path been taken.
    const lc::test::ProgramRun run =
        lc::test::RunProgram(env + LANCAFE_BINARY + " --headless --seconds 0 --scene " + kScene + " --save '' --set Score=5");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_EQ(run.output, "lancafe: --save: the path is empty\n");
    EXPECT_TRUE(fs::is_empty(home / "")) << "nothing may be written under the player's own folders";
}

TEST(CommandLine, SetKeysAreTrimmedAndAnUnknownKeyIsNamedInAWarning) {
    TempDir dir;
    const fs::path dump = dir / "dump.json";
    // The first key carries a space at its end, the second has spaces round both key and value,
    // and the third is misspelt on purpose. They should arrive as Score 5, LandCount 2 and Scroe
    // 9.
    const Result r = RunGame("--headless --seconds 0 --scene " + kScene + " --save " + (dir / "p.db").string() +
                             " --set 'Score =5' --set ' LandCount= 2 ' --set 'Scroe=9' --dump-state " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    // Compares the whole output, so a warning about either of the trimmed keys would fail the test
    // as well.
    EXPECT_EQ(r.output, "lancafe: warning: --set \"Scroe\" is not a key the game knows; it is written but nothing "
                        "reads it\n");
    const auto prefs = nlohmann::json::parse(ReadFile(dump))["prefs"];
    EXPECT_EQ(prefs["Score"], 5);
    EXPECT_EQ(prefs["LandCount"], 2);
    EXPECT_EQ(prefs["Scroe"], 9);
    // Guards against the untrimmed spelling being stored as a second key beside the right one.
    EXPECT_FALSE(prefs.contains("Score ")) << prefs.dump();
}

// The disk takes nothing more (full): the game plays on, but the run must
// not end as a success when progress was lost.
TEST(CommandLine, ARunWhoseWritesTheDiskRefusedEndsInFailure) {
    TempDir dir;
    const fs::path save = dir / "prefs.db";
    // Starts with a space because it is joined directly to the binary's path further down.
    const std::string args = " --headless --seconds 0.1 --scene " + kScene + " --save " + save.string();
    // Makes the save file while writing is still possible, so the limited run meets an existing
    // save and fails on its changes, not on creating the file.
    ASSERT_EQ(RunGame(args + " --set Score=1").code, 0);
    // A file-size limit is the same to the game as a full disk: no SIGXFSZ
    // kills it, the writes fail and are kept.
    const lc::test::ProgramRun run = lc::test::RunProgram("ulimit -f 0; exec " +
                                                           std::string(LANCAFE_BINARY) + args +
                                                           " --set Score=2 --set LandCount=3");
    const std::string& output = run.output;
    EXPECT_EQ(run.code, 1) << output;
    EXPECT_NE(output.find("lancafe: " + save.string() + ": 2 change(s) could not be saved"), std::string::npos)
        << output;
    // With room again, the same run ends well.
    EXPECT_EQ(RunGame(args + " --set Score=2").code, 0);
}

namespace {

// A run whose input script is a pipe: its start-up waits on the pipe until
// the test writes the script, so a signal sent meanwhile arrives during
// start-up for sure.
struct StartUpRun {
    pid_t pid = -1;
    // The write end of the pipe. The test that made the run writes the script to it and closes it;
    // the struct does neither.
    int script = -1;
    // The pipe must exist before this is called, since neither open of it here creates one. Parent
    // and child then meet at the pipe: the parent's open blocks until the game opens the same path
    // for reading.
    StartUpRun(const fs::path& fifo, const std::vector<std::string>& args, const fs::path& output) {
        pid = fork();
        if (pid == 0) {
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Both streams go to one file, which the test prints when a check fails.
            dup2(out, 1);
            dup2(out, 2);
            // The pointers refer to strings in the child's own copy of args, which stay valid
            // until execv replaces the process. execv needs the closing null pointer and takes
            // non-const pointers, hence the casts.
            std::vector<char*> argv = {const_cast<char*>(LANCAFE_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(LANCAFE_BINARY, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, which would otherwise run or print twice.
            _exit(127);
        }
        script = ::open(fifo.c_str(), O_WRONLY);  // returns once the game opens the script
    }
    // The exit status, or -1 when the run has not ended within a minute.
    int Wait() {
        // 600 polls of 100 ms make the minute. The value returned is the raw wait status, so
        // callers unpack it with WIFEXITED and WEXITSTATUS.
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGKILL);
        // Collects the killed child so that no zombie is left. The -1 returned next does not count
        // as a normal exit for WIFEXITED, so a run that hangs fails the caller's check too.
        waitpid(pid, nullptr, 0);
        return -1;
    }
};

}  // namespace

TEST(CommandLine, AStopSignalDuringStartUpStillEndsTheRunWithItsDump) {
    // The folder is made inside the loop, so each signal gets a new pipe, save and dump, and no
    // dump from an earlier signal can be read by mistake.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        const fs::path fifo = dir / "script.txt";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const fs::path dump = dir / "dump.json";
        StartUpRun run(fifo,
                       {"--headless", "--seconds", "60", "--scene", kScene, "--save", (dir / "p.db").string(),
                        "--input-script", fifo.string(), "--dump-state", dump.string()},
                       dir / "out.txt");
        ASSERT_GE(run.script, 0);
        // The order matters: the signal goes out while the script is still unwritten. Writing
        // first could let the game get past its start-up before the signal arrives.
        kill(run.pid, signal);
        const std::string script = "0.5 key Right down\n";
        ASSERT_EQ(write(run.script, script.data(), script.size()), static_cast<ssize_t>(script.size()));
        // Closing the last write end gives the game the end of its script; while it stays open, a
        // reader waiting for the end keeps waiting.
        close(run.script);
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << ReadFile(dir / "out.txt");
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "out.txt");
        const auto j = nlohmann::json::parse(ReadFile(dump));
        EXPECT_LT(j["time"].get<double>(), 1.0) << "the run stopped at once, not after its 60 seconds";
    }
}

TEST(CommandLine, BadInputScriptLineIsReportedByNumber) {
    TempDir dir;
    // The first line is valid, so the 2 in the expected message shows that lines are counted from
    // 1 and that the good one was passed. The temporary stream closes at the end of the statement,
    // so the file is complete before the game starts.
    std::ofstream(dir / "s.txt") << "0.5 key Right down\n1.0 key Right sideways\n";
    const Result r = RunGame("--headless --seconds 1 --scene " + kScene + " --save " + (dir / "p.db").string() +
                             " --input-script " + (dir / "s.txt").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("s.txt:2:"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "p.db")) << "a refused start made a save";
}

TEST(CommandLine, InvalidSaveFileStopsBeforeTheFirstFrameAndStaysUntouched) {
    TempDir dir;
    const fs::path save = dir / "prefs.db";
    const std::string garbage = "this is not a save file\n";
    std::ofstream(save) << garbage;
    const Result r = RunGame("--headless --seconds 1 --scene " + kScene + " --save " + save.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(save.string()), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // The bytes must be the same as before: the game may neither repair nor replace a file it
    // cannot read.
    EXPECT_EQ(ReadFile(save), garbage);
}

TEST(CommandLine, SetValuesAreSavedAndDumpedWithEveryKnownKey) {
    TempDir dir;
    const fs::path save = dir / "prefs.db";
    const fs::path dump = dir / "dump.json";
    const Result r = RunGame("--headless --seconds 0.5 --scene " + kScene + " --save " + save.string() +
                             " --set ComputerCount=3 --set Custom=-7 --dump-state " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const auto j = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(j["prefs"]["ComputerCount"], 3);
    EXPECT_EQ(j["prefs"]["Custom"], -7);
    EXPECT_EQ(j["prefs"]["LandCount"], 0);  // known even when never written
    // The total takes in Custom as well as keys this run never set, such as LandCount, so it has
    // to be changed when the game gains or loses a known key.
    EXPECT_EQ(j["prefs"].size(), 17u);
    ASSERT_TRUE(j["objects"].is_object());
    for (const auto& [path, o] : j["objects"].items()) {
        EXPECT_TRUE(o.contains("active") && o.contains("activeInHierarchy") && o.contains("tag") &&
                    o.contains("position") && o.contains("localScale"))
            << path;
    }
    EXPECT_TRUE(j["log"].is_array());

    // The values persist in the save file for the next run.
    const Result again = RunGame("--headless --seconds 0 --scene " + kScene + " --save " + save.string() +
                                 " --dump-state " + dump.string());
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dump))["prefs"]["ComputerCount"], 3);
}

TEST(CommandLine, SameSeedAndScriptGiveByteIdenticalDumps) {
    TempDir dir;
    // The key is held for 0.7 s, from 0.2 to 0.9, and released before the drag begins at 1.0, so
    // the two ways of steering do not overlap.
    std::ofstream(dir / "walk.txt") << "0.2 key Right down\n0.9 key Right up\n1.0 pointer down 270 480\n"
                                       "1.1 pointer move 300 400\n1.5 pointer up\n";
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path dump = dir / ("dump" + std::to_string(i) + ".json");
        // Each run gets its own save: a second run on the first one's save could start from
        // changed progress and differ for that reason alone.
        const Result r = RunGame("--headless --seconds 2 --seed 42 --scene " + kScene + " --save " +
                                 (dir / ("p" + std::to_string(i) + ".db")).string() + " --input-script " +
                                 (dir / "walk.txt").string() + " --dump-state " + dump.string());
        ASSERT_EQ(r.code, 0) << r.output;
        dumps[i] = ReadFile(dump);
    }
    // ReadFile gives an empty string for a missing file, so without this two missing dumps would
    // pass as identical.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);

    // The script did move the player: right with the key, then up the drag.
    const auto position = nlohmann::json::parse(dumps[0])["objects"]["Player"]["position"];
    EXPECT_GT(position[0].get<double>(), 2.0 + 2.0);
    EXPECT_LT(position[2].get<double>(), 3.0);
}

TEST(CommandLine, TheDumpShowsWhatAPlayerSeesOfEachObject) {
    TempDir dir;
    const fs::path dump = dir / "dump.json";
    const Result r = RunGame("--headless --seconds 0.5 --scene " + lc::test::Fixture("scenes/dump_parts.json") +
                             " --save " + (dir / "p.db").string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const auto j = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(j["time"], 0.5);
    // Half a second in 30 frames is a fixed step of 1/60 s, which does not depend on how fast the
    // machine runs.
    EXPECT_EQ(j["frames"], 30);
    const auto& o = j["objects"];
    using nlohmann::json;
    // JSON numbers compare by value, so the whole numbers parsed here equal the same values
    // written as decimals.
    EXPECT_EQ(o["Turned"]["rotation"], json::parse("[0, 90, 0]"));
    EXPECT_EQ(o["Turned/Tilted"]["rotation"], json::parse("[30, 90, 0]")) << "the world rotation, through the parent";
    // 270 and -90 are the same turn; the exact comparison pins which of them the dump writes.
    EXPECT_EQ(o["Backwards"]["rotation"], json::parse("[0, 270, 0]"));
    EXPECT_EQ(o["Canvas/Score"]["text"], "1250");
    EXPECT_EQ(o["Canvas/Timer"]["fillAmount"], 0.25);
    EXPECT_EQ(o["Canvas/Timer"]["colour"], json::parse("[1, 0, 0, 0.5]"));
    EXPECT_EQ(o["Canvas/Open"]["takesTaps"], true);
    EXPECT_EQ(o["Canvas/Locked"]["takesTaps"], false);
    EXPECT_EQ(o["Canvas/Hidden"]["takesTaps"], false) << "a hidden button takes no taps";
    EXPECT_EQ(o["Walker"]["speed"], 2.5);
    EXPECT_TRUE(o["Walker"]["destination"].is_array());
    // Only the parts an object carries are listed.
    EXPECT_FALSE(o["Turned"].contains("text") || o["Turned"].contains("takesTaps") || o["Turned"].contains("speed"));
    EXPECT_FALSE(o["Canvas/Score"].contains("fillAmount"));
}

TEST(CommandLine, OutsideServicesWriteTheirEventsBesideTheSaveFile) {
    TempDir dir;
    const Result r = RunGame("--headless --seconds 0.2 --platform ios --scene " + kScene + " --save " +
                             (dir / "prefs.db").string());
    ASSERT_EQ(r.code, 0) << r.output;
    // The searches below have no space after the colon, so they pin the compact form of the lines
    // as well as the event names.
    const std::string analytics = ReadFile(dir / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"event\":\"tracking_permission_requested\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"event\":\"analytics_start\""), std::string::npos) << analytics;
    EXPECT_NE(ReadFile(dir / "attribution.jsonl").find("\"event\":\"app_activation\""), std::string::npos);
}

TEST(CommandLine, TheWholeSeedRangeIsTaken) {
    TempDir dir;
    // Both ends of the range. The upper one is 2^64-1, which a signed 64-bit number, ending at
    // 9223372036854775807, could not hold.
    for (const char* seed : {"0", "18446744073709551615"}) {
        const Result r = RunGame(std::string("--headless --quiet --seconds 0.1 --seed ") + seed + " --scene " + kScene +
                                 " --save " + (dir / "p.db").string());
        EXPECT_EQ(r.code, 0) << seed << "\n" << r.output;
    }
}

TEST(CommandLine, AStartThatFailsBeforeTheFirstFrameWritesNothingToTheSave) {
    TempDir dir;
    const fs::path save = dir / "prefs.db";
    const fs::path dump = dir / "dump.json";
    const std::string run = "--headless --seconds 0 --scene " + kScene + " --save " + save.string();
    ASSERT_EQ(RunGame(run + " --set Score=5").code, 0);
    const std::string before = ReadFile(save);
    // The arguments themselves are well formed and the scene is what fails, so this shows that
    // Score=777 is not written ahead of loading the scene.
    EXPECT_EQ(RunGame("--headless --seconds 1 --set Score=777 --scene missing.json --save " + save.string()).code, 2);
    EXPECT_EQ(ReadFile(save), before);
    // Run without --set, so the dump shows the value the game reads from the save: still 5, not
    // 777.
    ASSERT_EQ(RunGame(run + " --dump-state " + dump.string()).code, 0);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dump))["prefs"]["Score"], 5);
}

namespace {

// Standard output and standard error of a run, apart.
struct Streams {
    int code = -1;
    std::string out;
    std::string err;
};

Streams RunGameApart(const std::string& args, const fs::path& errFile) {
    // The redirection stands inside the braces, so standard error goes to the file before
    // RunProgram sees anything and its output holds standard output alone. The shell needs the
    // semicolon before the closing brace.
    const lc::test::ProgramRun run =
        lc::test::RunProgram("{ " + std::string(LANCAFE_BINARY) + " " + args + " 2>" + errFile.string() + "; }");
    return {run.code, run.output, ReadFile(errFile)};
}

}  // namespace

// Errors and warnings reach standard error whether or not --quiet is given;
// --quiet silences the information lines only.
TEST(CommandLine, ErrorsAndWarningsGoToStandardErrorAndQuietSilencesOnlyInformation) {
    TempDir dir;
    // Two warnings: a key nobody reads, and a count no cafe can hold.
    const std::string args = "--headless --seconds 0.5 --scene " + kScene + " --save " + (dir / "p.db").string() +
                             " --set Scroe=1 --set HelperCount=-2";
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "--quiet" : "not quiet");
        // The shell empties err.txt at the start of each pass, so warnings found in the second
        // pass were printed under --quiet and are not left over from the first.
        const Streams s = RunGameApart(args + (quiet ? " --quiet" : ""), dir / "err.txt");
        ASSERT_EQ(s.code, 0) << s.out << s.err;
        EXPECT_NE(s.err.find("\"Scroe\" is not a key the game knows"), std::string::npos) << s.err;
        EXPECT_NE(s.err.find("[warning] save: HelperCount is -2"), std::string::npos) << s.err;
        EXPECT_EQ(s.out.find("warning"), std::string::npos) << s.out;
        EXPECT_EQ(s.out.find("error"), std::string::npos) << s.out;
        // Without --quiet, standard output may carry information lines, so there the test just
        // rules out the words for warnings and errors.
        if (quiet) {
            EXPECT_EQ(s.out, "");
        }
    }
}
