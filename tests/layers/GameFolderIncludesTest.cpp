// The game's folders in layers: a folder includes only itself, the folders
// below it and the engine, never one above it. A lower folder that must
// reach a higher one calls through a small interface declared low
// (state/PlayerCharacter.h, state/CustomerArrivals.h, state/StaffRoster.h,
// customers/PlayStartHelper.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "layers/QuotedIncludes.h"

namespace {

namespace fs = std::filesystem;

// Lowest first. The visual effects know nothing of the cafe, so they sit
// under its model.
constexpr std::array<std::string_view, 8> kLayers = {"presentation", "state",  "tutorial", "customers",
                                                     "staff",        "player", "startup",  "app"};

// The layer of a path under src/ ("state/Money.h"), or -1 when it is not a
// game folder (the engine, a local name).
int LayerOf(std::string_view path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return -1;
    const auto it = std::find(kLayers.begin(), kLayers.end(), path.substr(0, slash));
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

// The includes of a file in `folder` that lead to a folder above it, as
// "line N: path".
std::vector<std::string> IncludesAbove(std::string_view folder, const std::string& text) {
    const int own = LayerOf(std::string(folder) + "/");
    std::vector<std::string> above;
    for (const auto& [number, path] : lc::test::QuotedIncludes(text))
        if (LayerOf(path) > own) above.push_back("line " + std::to_string(number) + ": " + path);
    return above;
}

TEST(GameFolderIncludes, TheScanTellsAnIncludeFromAboveFromOneFromBelow) {
    struct Case {
        const char* folder;
        const char* text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"customers", "#include \"state/Money.h\"\n#include \"customers/CustomerManager.h\"\n", {}},
        {"customers", "#include \"platform/scene/Ref.h\"\n#include <vector>\n", {}},
        {"state", "#include \"player/Controller_Player.h\"\n", {"line 1: player/Controller_Player.h"}},
        {"customers", "// x\n#  include \"staff/Helper.h\"\n", {"line 2: staff/Helper.h"}},
        {"tutorial", "#include \"customers/CustomerManager.h\"\n", {"line 1: customers/CustomerManager.h"}},
        {"state", "#include \"presentation/CoinCollector.h\"\n", {}},
        {"player", "#include \"app/StateDump.h\"\n", {"line 1: app/StateDump.h"}},
    };
    for (const Case& c : cases) EXPECT_EQ(IncludesAbove(c.folder, c.text), c.expected) << c.folder << ": " << c.text;
}

TEST(GameFolderIncludes, NoGameFolderIncludesOneAboveIt) {
    const fs::path src = fs::path(LANCAFE_SOURCE_DIR) / "src";
    int files = 0;
    for (std::string_view folder : kLayers) {
        const fs::path root = src / folder;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& found : IncludesAbove(folder, text.str()))
                ADD_FAILURE() << fs::relative(entry.path(), LANCAFE_SOURCE_DIR).string() << ": " << found;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
