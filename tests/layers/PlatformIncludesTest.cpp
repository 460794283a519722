// The engine layer knows nothing of the game: a file under src/platform
// includes only other files under src/platform, and outside libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layers/QuotedIncludes.h"

namespace {

namespace fs = std::filesystem;

// The quoted includes of a source that lead outside the engine layer, as
// "line N: path".
std::vector<std::string> IncludesOutsidePlatform(const std::string& text) {
    std::vector<std::string> outside;
    for (const auto& [number, path] : lc::test::QuotedIncludes(text))
        if (path.rfind("platform/", 0) != 0) outside.push_back("line " + std::to_string(number) + ": " + path);
    return outside;
}

TEST(PlatformIncludes, TheScanSeesEveryWayOfWritingAnInclude) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"#include \"platform/scene/Ref.h\"\n#include <vector>\n#include <SDL.h>\n", {}},
        {"#include \"state/SaveKeys.h\"\n", {"line 1: state/SaveKeys.h"}},
        {"// a comment\n  #  include \"staff/HelperManager.h\"\n", {"line 2: staff/HelperManager.h"}},
        {"#include \"Local.h\"\n", {"line 1: Local.h"}},
        {"#include \"platformer/X.h\"\n", {"line 1: platformer/X.h"}},
        {"#pragma once\n#define INCLUDE \"state/X.h\"\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(IncludesOutsidePlatform(c.text), c.expected) << c.text;
}

TEST(PlatformIncludes, NoEngineFileIncludesAnythingOutsideTheEngine) {
    const fs::path root = fs::path(LANCAFE_SOURCE_DIR) / "src" / "platform";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& found : IncludesOutsidePlatform(text.str()))
            ADD_FAILURE() << fs::relative(entry.path(), LANCAFE_SOURCE_DIR).string() << ": " << found;
    }
    EXPECT_GT(files, 0) << "no engine source found under " << root;
}

// The scene sits below the frame loop and the scene files: World talks to
// it through an observer, and a type's runtime part lives with the scene.
TEST(PlatformIncludes, TheSceneIncludesNeitherTheLoopNorTheSceneFiles) {
    const fs::path root = fs::path(LANCAFE_SOURCE_DIR) / "src" / "platform" / "scene";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const auto& entry : fs::directory_iterator(root)) {
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.rfind("#include \"platform/", 0) != 0) continue;
            const bool below = line.rfind("#include \"platform/scene/", 0) == 0 ||
                               line == "#include \"platform/log/Assert.h\"";
            EXPECT_TRUE(below) << entry.path().filename().string() << ":" << number << ": " << line;
        }
    }
}

// The quoted and angled includes of a file, as written.
std::vector<std::string> IncludesOf(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#include ", 0) != 0) continue;
        const std::size_t open = line.find_first_of("\"<", 9);
        const std::size_t close = line.find_first_of("\">", open + 1);
        if (open != std::string::npos && close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

// Whether `header` (a path under src/) reaches the JSON library through its
// includes.
bool ReachesJson(const std::string& header, std::map<std::string, bool>& known, std::set<std::string>& open) {
    if (auto it = known.find(header); it != known.end()) return it->second;
    if (!open.insert(header).second) return false;
    bool reaches = false;
    for (const std::string& inc : IncludesOf(fs::path(LANCAFE_SOURCE_DIR) / "src" / header)) {
        if (inc.rfind("nlohmann/", 0) == 0) reaches = true;
        else if (fs::exists(fs::path(LANCAFE_SOURCE_DIR) / "src" / inc)) reaches = reaches || ReachesJson(inc, known, open);
        if (reaches) break;
    }
    known[header] = reaches;
    return reaches;
}

// Component headers declare their fields' registry without including it:
// only the scene-file readers (sceneio, the codecs) bring in JSON, so a
// change to them rebuilds the sources that read scene files, not the game.
TEST(PlatformIncludes, OnlyTheSceneFileReadersPullInJson) {
    const fs::path src = fs::path(LANCAFE_SOURCE_DIR) / "src";
    std::map<std::string, bool> known;
    int headers = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".h") continue;
        const std::string header = fs::relative(entry.path(), src).string();
        const std::string name = entry.path().filename().string();
        const bool reader = header.rfind("platform/sceneio/", 0) == 0 ||
                            (name.size() > 7 && name.compare(name.size() - 7, 7, "Codec.h") == 0) ||
                            header == "platform/ui/NamedEnum.h";
        if (reader) continue;
        ++headers;
        std::set<std::string> open;
        EXPECT_FALSE(ReachesJson(header, known, open)) << header << " pulls in JSON";
    }
    EXPECT_GT(headers, 0);
}

}  // namespace
