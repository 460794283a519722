// The built-in player: it finds its way on the customers' navigation mesh,
// plays only through the input a person has, and finishes the game.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayWalker.h"
#include "app/autoplay/CafeSight.h"
#include "platform/input/InputService.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace lc;
using nlohmann::json;

namespace {

struct TempDir {
    fs::path path = fs::path(testing::TempDir()) / ("lancafe-autoplay-" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

int RunGame(const std::string& args, std::string* output = nullptr) {
    lc::test::ProgramRun run = lc::test::RunGameProgram(args);
    if (output) *output = std::move(run.output);
    return run.code;
}

std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

float FloorDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Every computer pad, every land pad, the cashier, every helper and the top
// speed level.
// Played whole only in the Release suite.
[[maybe_unused]] void ExpectFinished(const json& prefs, const std::string& what) {
    EXPECT_EQ(prefs["Tutorial"], 1) << what;
    EXPECT_EQ(prefs["ComputerCount"], 10) << what;
    EXPECT_EQ(prefs["LandCount"], 2) << what;
    EXPECT_EQ(prefs["AutoCashier"], 1) << what;
    EXPECT_EQ(prefs["HelperCount"], 3) << what;
    EXPECT_EQ(prefs["HelperSpeed"], 4) << what;
}

}  // namespace

TEST(AutoplayWalker, APathQueryGoesRoundTheDeskAndTheWalkerFollowsIt) {
    TempDir dir;
    Options o;
    o.headless = true;
    o.save = dir / "walk.db";
    o.sets = {{"Tutorial", 1}, {"CashierDirection", 1}, {"FirstCustomerTutorial", 1}, {"CashierTutorial", 1}};
    GameSession session(o);
    World& world = session.world();
    session.Frame(1.0f / 60.0f);

    // From where the player serves at the desk to the far side of the
    // counter: the way bends round the counter's end.
    const CafeSight first = CafeSight::Look(world);
    ASSERT_TRUE(first.seen && first.desk);
    const Vec3 from = *first.desk, to = *first.desk + Vec3(2.1f, 0, 0);
    const std::vector<Vec3> path = world.System<NavSystem>().CalculatePath(from, to);
    std::string corners;
    for (const Vec3& c : path) corners += " (" + std::to_string(c.x) + ", " + std::to_string(c.z) + ")";
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the counter:" << corners;
    EXPECT_LT(FloorDistance(path.front(), from), 0.5f);
    EXPECT_LT(FloorDistance(path.back(), to), 1.5f);

    // The player's own way there: what it walks must not be much more.
    const std::vector<Vec3> way = world.System<NavSystem>().CalculatePath(first.player, to);
    float wayLength = 0;
    for (std::size_t i = 1; i < way.size(); ++i) wayLength += FloorDistance(way[i - 1], way[i]);

    AutoplayWalker walker(world);
    InputService& input = world.services().Get<InputService>();
    int frames = 0;
    Vec3 at = first.player;
    float walked = 0;
    for (; frames < 60 * 20; ++frames) {
        const Vec3 was = at;
        at = CafeSight::Look(world).player;
        walked += FloorDistance(was, at);
        if (!walker.Steer(input, at, to, 1.0f)) break;
        session.Frame(1.0f / 60.0f);
    }
    EXPECT_LE(FloorDistance(at, to), 1.0f) << "stopped at " << at.x << ", " << at.z;
    EXPECT_LT(frames, 60 * 20) << "did not get there in 20 s";
    // Walking to and fro on the spot (back to a corner already left) gets
    // there in the end, many times slower than a person would.
    EXPECT_LE(walked, 1.25f * wayLength + 0.5f) << "walked " << walked << " m of a way of " << wayLength << " m";
    EXPECT_FALSE(walker.holding()) << "the finger is still on the screen after arriving";
}

TEST(Autoplay, PlaysOnlyThroughInputSoItsRunReplaysWithoutIt) {
    TempDir dir;
    std::string out;
    ASSERT_EQ(RunGame("--headless --quiet --autoplay --check --seconds 240 --seed 3 --save " + (dir / "a.db") +
                          " --record " + (dir / "replay.txt") + " --dump-state " + (dir / "a.json"),
                      &out),
              0)
        << out;
    // The replay has no built-in player: whatever it did beyond the input a
    // person has would be missing from the replayed game.
    ASSERT_EQ(RunGame("--headless --quiet --check --save " + (dir / "b.db") + " --input-script " +
                          (dir / "replay.txt") + " --dump-state " + (dir / "b.json"),
                      &out),
              0)
        << out;
    const std::string played = ReadFile(dir / "a.json");
    EXPECT_EQ(ReadFile(dir / "b.json"), played);
    // And in four minutes it got through the tutorial and bought computers.
    const json prefs = json::parse(played)["prefs"];
    EXPECT_EQ(prefs["Tutorial"], 1);
    EXPECT_GE(prefs["ComputerCount"].get<int>(), 2);
}

#ifdef LANCAFE_SANITIZED
// Under the sanitizers the game runs several times slower: the whole game is
// played by the Release suite, and here one seed plays its first ten minutes,
// through the tutorial, area one and the first helper.
TEST(Autoplay, PlaysTheFirstTenMinutesFromAFreshSave) {
    TempDir dir;
    std::string out;
    ASSERT_EQ(RunGame("--headless --quiet --autoplay --check --seconds 600 --seed 1 --save " + (dir / "p.db") +
                          " --timeline " + (dir / "t.jsonl") + " --dump-state " + (dir / "d.json"),
                      &out),
              0)
        << out;
    const json prefs = json::parse(ReadFile(dir / "d.json"))["prefs"];
    EXPECT_EQ(prefs["Tutorial"], 1);
    EXPECT_EQ(prefs["ComputerCount"], 4);
    EXPECT_GE(prefs["HelperCount"].get<int>(), 1);
}
#else
TEST(Autoplay, FinishesTheGameFromAFreshSaveWithinFortyMinutes) {
    for (int seed : {1, 2}) {
        TempDir dir;
        std::string out;
        ASSERT_EQ(RunGame("--headless --quiet --autoplay --check --seconds 2400 --seed " + std::to_string(seed) +
                              " --save " + (dir / "p.db") + " --timeline " + (dir / "t.jsonl") + " --dump-state " +
                              (dir / "d.json"),
                          &out),
                  0)
            << out;
        ExpectFinished(json::parse(ReadFile(dir / "d.json"))["prefs"], "seed " + std::to_string(seed));
    }
}
#endif

TEST(Autoplay, ARestartInEveryStageGoesOnToTheEnd) {
    TempDir dir;
    // Runs on the same save, each ending in the middle of a stage, then the
    // rest; what the save shows at each end says which stage it was.
    struct Leg {
        int seconds;
        const char* stage;
        std::function<bool(const json&)> in;
    };
    const std::vector<Leg> legs = {
        {20, "the tutorial", [](const json& p) { return p["Tutorial"] == 0; }},
        {150, "area one", [](const json& p) { return p["Tutorial"] == 1 && p["ComputerCount"] < 4; }},
        {500, "the staff", [](const json& p) { return p["HelperCount"] > 0 && p["LandCount"] == 0; }},
#ifndef LANCAFE_SANITIZED
        // Under the sanitizers the restarts stop in the staff stage: the
        // Release suite plays the land and the end.
        {400, "the land", [](const json& p) { return p["LandCount"] == 1; }},
        {1500, "the end", [](const json&) { return true; }},
#endif
    };
    std::string out;
    for (const Leg& leg : legs) {
        ASSERT_EQ(RunGame("--headless --quiet --autoplay --check --seconds " + std::to_string(leg.seconds) +
                              " --seed 5 --save " + (dir / "p.db") + " --dump-state " + (dir / "d.json"),
                          &out),
                  0)
            << "a run into " << leg.stage << ": " << out;
        const json prefs = json::parse(ReadFile(dir / "d.json"))["prefs"];
        EXPECT_TRUE(leg.in(prefs)) << "the run did not end in " << leg.stage << ": " << prefs.dump();
    }
#ifndef LANCAFE_SANITIZED
    ExpectFinished(json::parse(ReadFile(dir / "d.json"))["prefs"], "after four restarts");
#endif
}
