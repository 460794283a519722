// The engine layer knows nothing of the game: a file under src/platform
// includes only other files under src/platform, and outside libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The quoted includes of a source that lead outside the engine layer, as
// "line N: path".
std::vector<std::string> IncludesOutsidePlatform(const std::string& text) {
    std::vector<std::string> outside;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        const std::size_t open = line.find_first_of("\"<", at + 7);
        if (open == std::string::npos || line[open] != '"') continue;  // <...>: an outside library
        const std::size_t close = line.find('"', open + 1);
        const std::string path = line.substr(open + 1, close == std::string::npos ? close : close - open - 1);
        if (path.rfind("platform/", 0) != 0) outside.push_back("line " + std::to_string(number) + ": " + path);
    }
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

}  // namespace
