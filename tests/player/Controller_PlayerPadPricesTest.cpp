#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/TestSupport.h"
#include "platform/loop/World.h"
#include "state/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/TextLabel.h"

using namespace lc;

namespace {

constexpr std::array<const char*, 5> kPads = {"Pads/ComputerPad0", "Pads/ComputerPad1", "Pads/ComputerPad2",
                                              "Pads/LandPad0", "Pads/LandPad1"};

std::string LabelOf(World& world, const char* pad) {
    return world.scene().Find(pad)->GetChild(0)->GetComponent<TextLabel>()->text;
}

}  // namespace

// The labels of the pads on offer show what a purchase still needs when the
// game starts: the saved remaining price of a purchase left half paid, the
// pad's own price otherwise; a row whose pads are all bought keeps its labels.
TEST(Controller_PlayerPadPrices, StartUpShowsWhatThePadsOnOfferStillNeed) {
    struct Case {
        const char* name;
        int computerCount, computerBuyPrice, landCount, landBuyPrice;
        std::array<const char*, 5> labels;  // computer pads 0-2, land pads 0-1
    };
    for (const Case& c : {
             Case{"first start", 0, 0, 0, 0, {"100", "-", "-", "1000", "-"}},
             Case{"second computer untouched", 1, 0, 0, 0, {"-", "200", "-", "1000", "-"}},
             Case{"second computer half paid", 1, 120, 0, 0, {"-", "120", "-", "1000", "-"}},
             Case{"land half paid", 2, 0, 0, 350, {"-", "-", "300", "350", "-"}},
             Case{"second land untouched", 2, 0, 1, 0, {"-", "-", "300", "-", "2000"}},
             Case{"all land bought", 2, 0, 2, 0, {"-", "-", "300", "-", "-"}},
             Case{"all land bought, a stale land price", 2, 0, 2, 70, {"-", "-", "300", "-", "-"}},
             Case{"everything bought, stale prices", 3, 40, 2, 70, {"-", "-", "-", "-", "-"}},
         }) {
        World world;
        Prefs::SetInt(keys::ComputerCount, c.computerCount);
        Prefs::SetInt(keys::ComputerBuyPrice, c.computerBuyPrice);
        Prefs::SetInt(keys::LandCount, c.landCount);
        Prefs::SetInt(keys::LandBuyPrice, c.landBuyPrice);
        LoadSceneFile(world, test::Fixture("scenes/player_pads.json"));
        world.RunFrames(1);
        for (std::size_t i = 0; i < kPads.size(); ++i)
            EXPECT_EQ(LabelOf(world, kPads[i]), c.labels[i]) << c.name << ", " << kPads[i];
        // Nothing of the saved progress is written by showing it.
        EXPECT_EQ(Prefs::GetInt(keys::ComputerBuyPrice), c.computerBuyPrice) << c.name;
        EXPECT_EQ(Prefs::GetInt(keys::LandBuyPrice), c.landBuyPrice) << c.name;
    }
}
