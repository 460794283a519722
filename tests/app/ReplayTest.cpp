// Record and replay: a run recorded the way a window drives it (uneven frame
// lengths, input arriving between frames) plays back headless into the same
// end state, byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/GameSession.h"
#include "app/StateDump.h"
#include "app/replay/ReplayFile.h"
#include "platform/input/InputService.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace lc;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunGame(const std::string& args, std::string* output = nullptr) {
    lc::test::ProgramRun run = lc::test::RunGameProgram(args);
    if (output) *output = std::move(run.output);
    return run.code;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("lancafe-replay-" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Uneven frame lengths as a busy window gives them: 1/60 s mostly, with
// hitches and short frames, never twice the same pattern in a row.
float WindowFrame(int i) {
    static const float pattern[] = {0.0166f, 0.0171f, 0.0333f, 0.0162f, 0.0089f, 0.1f, 0.0166f, 0.0241f, 0.0127f};
    return pattern[i % 9] * (1.0f + 0.01f * static_cast<float>(i % 7));
}

}  // namespace

TEST(Replay, AWindowStyleRunReplaysHeadlessIntoTheSameDump) {
    TempDir dir;
    std::ofstream(dir / "walk.txt") << "0.5 key Right down\n2.0 key Up down\n3.1 key Right up\n4.0 key Up up\n";

    Options recorded;
    recorded.seed = 9;
    recorded.save = dir / "recorded.db";
    recorded.inputScript = dir / "walk.txt";
    recorded.record = dir / "replay.txt";
    recorded.dumpState = dir / "recorded.json";
    recorded.check = true;
    {
        GameSession session(recorded);
        InputService& input = session.world().services().Get<InputService>();
        for (int i = 0; i < 600; ++i) {
            // Between frames, as the window pumps its events: a drag, a key
            // the game does not read, a lost focus.
            if (i == 300) input.PointerDown({270, 480});
            if (i == 310) input.PointerMove({200, 300});
            if (i == 340) input.PointerMove({200, 300});
            if (i == 350) input.PointerUp();
            if (i == 400) input.KeyDown("Left Shift");
            if (i == 420) input.KeyDown("Left");
            if (i == 450) input.ReleaseAll();
            session.Frame(session.FrameSeconds(WindowFrame(i)));
        }
        ASSERT_FALSE(session.checkFailure()) << session.checkFailure()->Message();
        session.Finish();
    }
    const std::string replay = ReadFile(dir / "replay.txt");
    EXPECT_NE(replay.find("seed 9\n"), std::string::npos) << replay;
    EXPECT_EQ(replay.find("Shift"), std::string::npos) << "a key no script can name was written";

    // Replayed headless without --seed: the file brings it.
    std::string output;
    ASSERT_EQ(RunGame("--headless --check --save " + (dir / "replayed.db") + " --input-script " + (dir / "replay.txt") +
                          " --dump-state " + (dir / "replayed.json"),
                      &output),
              0)
        << output;
    const std::string want = ReadFile(dir / "recorded.json");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(ReadFile(dir / "replayed.json"), want);

    // The frame lengths are what makes it so: the same events at 1/60 s
    // frames end elsewhere.
    std::ofstream(dir / "events.txt") << std::regex_replace(replay, std::regex("(^|\n)(frames [^\n]*|seed [^\n]*|end)"), "$1");
    ASSERT_EQ(RunGame("--headless --seconds 17 --seed 9 --save " + (dir / "plain.db") + " --input-script " +
                          (dir / "events.txt") + " --dump-state " + (dir / "plain.json"),
                      &output),
              0)
        << output;
    EXPECT_NE(ReadFile(dir / "plain.json"), want);
}

TEST(Replay, AHeadlessRunRecordsItsFramesInRunsAndReplaysThem) {
    TempDir dir;
    std::ofstream(dir / "walk.txt") << "0.25 key Left down\n0.75 pointer down 270 480\n"
                                       "0.8 pointer move 250 600\n1.5 pointer up\n1.75 key Left up\n";
    std::string output;
    ASSERT_EQ(RunGame("--headless --seconds 3 --seed 4 --save " + (dir / "a.db") + " --input-script " +
                          (dir / "walk.txt") + " --record " + (dir / "replay.txt") + " --dump-state " +
                          (dir / "a.json"),
                      &output),
              0)
        << output;
    const std::string replay = ReadFile(dir / "replay.txt");
    // 180 frames of 1/60 s in a few lines, not 180.
    const auto lines = std::count(replay.begin(), replay.end(), '\n');
    EXPECT_LT(lines, 20) << replay;
    const ReplayFile parsed = ReplayFile::Parse(replay, "replay.txt");
    std::int64_t frames = 0;
    for (const FrameRun& r : parsed.frames()) frames += r.count;
    EXPECT_EQ(frames, 180);
    EXPECT_EQ(parsed.seed(), std::optional<std::uint64_t>(4));

    ASSERT_EQ(RunGame("--headless --save " + (dir / "b.db") + " --input-script " + (dir / "replay.txt") +
                          " --dump-state " + (dir / "b.json"),
                      &output),
              0)
        << output;
    EXPECT_EQ(ReadFile(dir / "b.json"), ReadFile(dir / "a.json"));

    // The same file without its last line, as a killed recording leaves it,
    // is refused instead of playing a shorter run.
    ASSERT_TRUE(replay.ends_with("\nend\n")) << replay;
    std::ofstream(dir / "cut.txt") << replay.substr(0, replay.size() - 4);
    ASSERT_EQ(RunGame("--headless --save " + (dir / "c.db") + " --input-script " + (dir / "cut.txt"), &output), 2);
    EXPECT_NE(output.find("cut.txt:" + std::to_string(lines - 1) + ": the replay has no \"end\" line"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(dir / "c.db")) << "a refused start wrote the save";
}

TEST(Replay, BadReplayLinesAreReportedWithTheirNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"seed", "r.txt:1: expected \"seed <N>\" with N a whole number >= 0"},
        {"seed -3", "r.txt:1: expected \"seed <N>\" with N a whole number >= 0"},
        {"seed 1\nseed 2", "r.txt:2: a second seed line"},
        {"frames 0 0.016", "r.txt:1: expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1"},
        {"\nframes 3 -0.016", "r.txt:2: expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1"},
        {"frames 3 nan", "r.txt:1: expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1"},
        {"frames 3", "r.txt:1: expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1"},
        // Finite as a double, but infinite or no length at all as the float
        // the game runs: the cafe would sit at NaN, or never end.
        {"frames 1 1e300", "r.txt:1: expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1"},
        {"frames 100000000 1e-300", "r.txt:1: expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1"},
        {"frames 1 30", "r.txt:1: expected \"frames <count> <seconds>\" with count >= 1 and seconds above 0 and at most 1"},
        // A recording cut short by a kill, a crash or a copy.
        {"seed 1\nframes 2 0.5\n", "r.txt:2: the replay has no \"end\" line: the file was cut short or its recording "
                                   "stopped before the run ended"},
        {"seed 1\nframes 2 0.5\nend\nframes 1 0.5", "r.txt:4: a line after the end line (line 3)"},
        {"seed 1\nend now", "r.txt:2: expected \"end\" alone on its line"},
        {"1 key A down\nend", "r.txt:2: an \"end\" line in a file without \"seed\" or \"frames\" lines"},
        // An event line keeps its own number behind the taken-out lines.
        {"seed 1\nframes 2 0.5\n0.5 key Rigth down\nend", "r.txt:3: unknown key \"Rigth\" (Left, Right, Up, Down, Space, Return, Escape, Tab, A-Z, 0-9)"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReplayFile::Parse(text, "r.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(Replay, FramesRunInTheirRecordedLengthsThenTheReplayEnds) {
    ReplayFile r = ReplayFile::Parse("seed 2 # the run's seed\nframes 2 0.5\nframes 1 0.25\nend # of the run\n", "r.txt");
    ASSERT_TRUE(r.pacesFrames());
    std::vector<float> lengths;
    while (!r.framesDone()) {
        lengths.push_back(r.NextFrameSeconds(1.0f));
        r.FrameDone();
    }
    EXPECT_EQ(lengths, (std::vector<float>{0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(r.NextFrameSeconds(1.0f), 1.0f);

    // A plain input script paces nothing and never ends the run.
    ReplayFile plain = ReplayFile::Parse("1 key Left down\n", "s.txt");
    EXPECT_FALSE(plain.pacesFrames());
    EXPECT_FALSE(plain.framesDone());
    EXPECT_EQ(plain.NextFrameSeconds(0.02f), 0.02f);
}
