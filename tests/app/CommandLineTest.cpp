#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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
    const std::string cmd = std::string(LANCAFE_BINARY) + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("lancafe-cli-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter_++))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

const std::string kScene = lc::test::Fixture("scenes/cli_demo.json");

}  // namespace

TEST(CommandLine, HelpAndVersionTellTheTruth) {
    const Result help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--headless", "--offscreen", "--seconds", "--scene", "--save", "--set", "--seed",
                             "--input-script", "--dump-state", "--screenshot", "--version"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    const Result version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.output.find("lancafe "), std::string::npos);
}

TEST(CommandLine, BadArgumentsStopWithOneClearLine) {
    TempDir dir;
    const std::string save = "--save " + (dir / "p.db").string();
    struct Case {
        std::string args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--headless --seconds 1 --set Score " + save, "--set: expected KEY=VALUE, got \"Score\""},
        {"--headless --seconds 1 --set Score=lots " + save, "the value must be a 32-bit integer"},
        {"--headless --seconds 1 --set Score=99999999999 " + save, "the value must be a 32-bit integer"},
        {"--headless --offscreen " + save, "exclude each other"},
        {"--headless --scene no/such/scene.json " + save, "no/such/scene.json"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame(c.args);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(CommandLine, BadInputScriptLineIsReportedByNumber) {
    TempDir dir;
    std::ofstream(dir / "s.txt") << "0.5 key Right down\n1.0 key Right sideways\n";
    const Result r = RunGame("--headless --seconds 1 --scene " + kScene + " --save " + (dir / "p.db").string() +
                             " --input-script " + (dir / "s.txt").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("s.txt:2:"), std::string::npos) << r.output;
}

TEST(CommandLine, InvalidSaveFileStopsBeforeTheFirstFrameAndStaysUntouched) {
    TempDir dir;
    const fs::path save = dir / "prefs.db";
    const std::string garbage = "this is not a save file\n";
    std::ofstream(save) << garbage;
    const Result r = RunGame("--headless --seconds 1 --scene " + kScene + " --save " + save.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find(save.string()), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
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
    std::ofstream(dir / "walk.txt") << "0.2 key Right down\n0.9 key Right up\n1.0 pointer down 270 480\n"
                                       "1.1 pointer move 300 400\n1.5 pointer up\n";
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path dump = dir / ("dump" + std::to_string(i) + ".json");
        const Result r = RunGame("--headless --seconds 2 --seed 42 --scene " + kScene + " --save " +
                                 (dir / ("p" + std::to_string(i) + ".db")).string() + " --input-script " +
                                 (dir / "walk.txt").string() + " --dump-state " + dump.string());
        ASSERT_EQ(r.code, 0) << r.output;
        dumps[i] = ReadFile(dump);
    }
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);

    // The script did move the player: right with the key, then up the drag.
    const auto position = nlohmann::json::parse(dumps[0])["objects"]["Player"]["position"];
    EXPECT_GT(position[0].get<double>(), 2.0 + 2.0);
    EXPECT_LT(position[2].get<double>(), 3.0);
}

TEST(CommandLine, OutsideServicesWriteTheirEventsBesideTheSaveFile) {
    TempDir dir;
    const Result r = RunGame("--headless --seconds 0.2 --platform ios --scene " + kScene + " --save " +
                             (dir / "prefs.db").string());
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string analytics = ReadFile(dir / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"event\":\"tracking_permission_requested\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"event\":\"analytics_start\""), std::string::npos) << analytics;
    EXPECT_NE(ReadFile(dir / "attribution.jsonl").find("\"event\":\"app_activation\""), std::string::npos);
}
