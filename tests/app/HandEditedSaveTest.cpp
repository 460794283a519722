// A save edited by hand, or damaged, into values no play could leave: the
// cafe starts as the nearest one the game can hold, one warning a key says
// so, and the file keeps what it held until the game writes the key itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/log/LogService.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "state/SaveKeys.h"

namespace fs = std::filesystem;
using namespace lc;

namespace {

struct HandEdit {
    std::string_view key;
    int stored;
    int played;      // what the game reads at start
    int savedAfter;  // what the file holds after a short run
};

std::vector<std::string> WarningsAbout(World& world, std::string_view key) {
    std::vector<std::string> found;
    for (const std::string& line : world.services().Get<LogService>().lines())
        if (line.find("save: " + std::string(key) + " is ") != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace

TEST(HandEditedSave, ValuesNoCafeCanHoldPlayAsTheNearestOneAndStayInTheFileUntilWritten) {
    const std::vector<HandEdit> cases = {
        // A pad that would never sell, a helper paid for who never comes.
        {keys::ComputerCount, -3, 0, -3},
        {keys::HelperCount, -2, 0, -2},
        {keys::HelperCount, 7, 3, 7},
        // Speed levels past the ladder would be sold for nothing.
        {keys::HelperSpeed, 7, 4, 7},
        {keys::HelperSpeed, -1, 0, -1},
        // Stages past the last would never show a pad, customers or the staff area.
        {keys::Tutorial, 9, 1, 9},
        {keys::CashierTutorial, 9, 2, 9},
        {keys::CashierTutorial, -1, 0, -1},
        {keys::AutoCashier, 5, 1, 5},
        {keys::LandBuyPrice, -40, 0, -40},
        // The tutorial's start-up writes its price anew: from then on the
        // file holds the game's value.
        {keys::TutorialComputerBuyPrice, 900, 500, 500},
        // Values play can leave are taken as they are.
        {keys::HelperSpeed, 1, 1, 1},
        {keys::Score, -50, -50, -50},
    };
    const fs::path dir = fs::temp_directory_path() / ("lancafe-hand-edit-" + std::to_string(::getpid()));
    for (const HandEdit& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        fs::remove_all(dir);
        Options options;
        options.headless = true;
        options.seconds = 1.0;
        options.save = (dir / "prefs.db").string();
        {
            // The tutorial is over unless the case is about it: its start-up
            // rewrites the score and its pad's price.
            auto file = SqlitePrefStore::Open(options.save);
            if (c.key != keys::TutorialComputerBuyPrice) file->SetInt(keys::Tutorial, 1);
            file->SetInt(c.key, c.stored);
        }
        {
            GameSession session(options);
            World& world = session.world();
            EXPECT_EQ(session.world().services().Get<PrefStore>().GetInt(c.key), c.played);
            const std::vector<std::string> warnings = WarningsAbout(world, c.key);
            if (c.played == c.stored) {
                EXPECT_TRUE(warnings.empty()) << warnings.front();
            } else {
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_NE(warnings[0].find(" is " + std::to_string(c.stored) + ", outside what the game can hold"),
                          std::string::npos)
                    << warnings[0];
                EXPECT_NE(warnings[0].find("the cafe plays as " + std::to_string(c.played)), std::string::npos)
                    << warnings[0];
            }
            while (!session.finished()) session.Frame(session.FrameSeconds(1.0f / 60.0f));
            EXPECT_TRUE(session.Finish());
        }
        EXPECT_EQ(SqlitePrefStore::Open(options.save)->GetInt(c.key), c.savedAfter);
    }
    fs::remove_all(dir);
}

TEST(HandEditedSave, TheWarningNamesTheKeyTheValueFoundAndTheValuePlayed) {
    const fs::path dir = fs::temp_directory_path() / ("lancafe-hand-edit-line-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Options options;
    options.headless = true;
    options.seconds = 0.0;
    options.save = (dir / "prefs.db").string();
    options.sets = {{std::string(keys::Tutorial), 1}, {std::string(keys::HelperCount), -2}};
    GameSession session(options);
    EXPECT_EQ(WarningsAbout(session.world(), keys::HelperCount),
              std::vector<std::string>{"warning: save: HelperCount is -2, outside what the game can hold (0 to 3): "
                                       "the cafe plays as 0, and the save keeps it until the game writes the key"});
    EXPECT_EQ(WarningsAbout(session.world(), keys::ComputerCount), std::vector<std::string>{});
    session.Finish();
    fs::remove_all(dir);
}
