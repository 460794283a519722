// Progress lines and the timeline: what a long run tells as it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/progress/ProgressLines.h"
#include "app/progress/Timeline.h"
#include "customers/ComputerManagement.h"
#include "platform/loop/World.h"
#include "state/SaveKeys.h"
#include "platform/prefs/PrefStore.h"
#include "state/GameEvents.h"

namespace fs = std::filesystem;
using namespace lc;
using nlohmann::json;

namespace {

// Each line must be a whole JSON value: a blank or half-written one throws and fails the test. A
// file that cannot be opened gives an empty list, which the callers catch by checking the number
// of lines before they index into it.
std::vector<json> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<json> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(json::parse(line));
    return out;
}

}  // namespace

TEST(ProgressLines, OneLineForEachPurchaseAndPromptWithGameTimeAndScore) {
    // Seconds are cut off, not rounded, so 59.999 is still 0:59. Minutes run on past the hour:
    // 3725.2 s is 62 minutes and 5 seconds, 62:05.
    const std::vector<std::tuple<GameEvent, double, int, std::string>> cases = {
        {{GameEvent::Kind::Purchase, "Computer 2", 150, 0}, 187.9, 40, "3:07 bought Computer 2 for 150, score 40"},
        {{GameEvent::Kind::Purchase, "Cashier", 1000, -1000}, 59.999, 0, "0:59 bought Cashier for 1000, score 0"},
        {{GameEvent::Kind::Prompt, "FirstCustomer", 0, 0}, 60.0, 510, "1:00 prompt FirstCustomer, score 510"},
        {{GameEvent::Kind::Prompt, "Land", 0, 0}, 3725.2, -10, "62:05 prompt Land, score -10"},
        // Money moving gets no line: a long run would drown in them.
        {{GameEvent::Kind::Payment, "", 170, 170}, 5, 170, ""},
        {{GameEvent::Kind::CashPileCollected, "", 510, 0}, 5, 0, ""},
        {{GameEvent::Kind::ScoreChange, "drain", 0, -10}, 5, 0, ""},
    };
    for (const auto& [event, seconds, score, line] : cases)
        EXPECT_EQ(ProgressLines::Line(event, seconds, score), line) << line;

    World world;
    std::ostringstream out;
    ProgressLines lines(world, out);
    lines.Listen();
    // The score in the line is the saved one. Posting the payment event does not change it, so the
    // purchase still reports 230 and not 400.
    world.services().Get<PrefStore>().SetInt(keys::Score, 230);
    world.RunFor(65);
    world.services().Get<GameEvents>().Payment(170, 170);
    world.services().Get<GameEvents>().Purchase("Land 1", 1500, 0);
    EXPECT_EQ(out.str(), "1:05 bought Land 1 for 1500, score 230\n");
}

TEST(Timeline, ASecondLineCountsTheCafeAsItLooksAndEventsComeBetween) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // file.
    const fs::path path = fs::temp_directory_path() / ("lancafe-timeline-" + std::to_string(::getpid()) + ".jsonl");
    World world;
    Scene& scene = world.scene();
    ComputerManagement& seats = scene.CreateObject("Seats").AddComponent<ComputerManagement>();
    auto customer = [&](const std::string& name, bool carriesCash) -> GameObject& {
        GameObject& c = scene.CreateObject(name);
        c.tag = "Customer";
        for (int i = 0; i < 3; ++i) scene.CreateObject("Part", &c);
        // The third child stands for the cash: a customer whose cash is active counts as waiting
        // to pay. Of the two customers in the cafe only "Paying" has it, hence waitingToPay 1.
        c.children()[2]->SetActive(carriesCash);
        return c;
    };
    customer("Seated", false);
    customer("Paying", true);
    customer("Gone", true).SetActive(false);        // left the cafe: not counted
    GameObject& kind = scene.CreateTemplate("Customer template");  // copied from, never inside
    kind.tag = "Customer";
    PrefStore& store = world.services().Get<PrefStore>();
    // The second lines take score and purchases from these saved values, not from the events: the
    // purchase posted at frame 90 leaves the count at 6 in both.
    store.SetInt(keys::Score, 340);
    store.SetInt(keys::Tutorial, 1);
    store.SetInt(keys::ComputerCount, 2);
    store.SetInt(keys::HelperCount, 1);
    store.SetInt(keys::HelperSpeed, 3);  // two speed levels bought

    {
        Timeline timeline(world, path.string());
        timeline.Listen();
        world.RunFrames(1);
        // Set after the first frame, so nothing that runs in that frame can overwrite it. Two of
        // the three seats are taken, hence seatsBusy 2.
        seats.ReservedComputer = {true, false, true};
        // At the top of each pass `frame` frames have run, so an event posted there bears the time
        // frame/60: 90 gives 1.5 s and 110 gives 1.833 s, rounded to milliseconds. The run ends
        // after 150 frames, at 2.5 s, so only the seconds 1 and 2 get a line.
        for (int frame = 1; frame < 150; ++frame) {
            if (frame == 90) world.services().Get<GameEvents>().Purchase("Computer 3", 150, 0);
            if (frame == 100) world.services().Get<GameEvents>().ScoreChange("drain", -10);
            if (frame == 110) world.services().Get<GameEvents>().Payment(170, 170);
            world.RunFrames(1);
            timeline.AfterFrame();
        }
        timeline.Finish();
    }
    const auto lines = ReadLines(path);
    fs::remove(path);
    // Two second lines, the purchase and the payment; the score change at frame 100 leaves none,
    // and neither does the unfinished third second. It is an ASSERT because the checks below index
    // into the list.
    ASSERT_EQ(lines.size(), 4u);
    // Whole objects are compared, so a missing or an extra field fails too, while the order of the
    // fields does not matter.
    EXPECT_EQ(lines[0], json::parse(R"({"t":1,"score":340,"customers":2,"seatsBusy":2,"waitingToPay":1,"purchases":6})"));
    EXPECT_EQ(lines[1], json::parse(R"({"t":1.5,"event":"purchase","what":"Computer 3","price":150})"));
    EXPECT_EQ(lines[2], json::parse(R"({"t":1.833,"event":"payment","amount":170})"));
    EXPECT_EQ(lines[3]["t"], 2);
    EXPECT_EQ(lines[3]["purchases"], 6);
}

TEST(Timeline, AnUnwritablePathIsAClearError) {
    World world;
    try {
        // The constructor itself must throw, before any event or frame, so a long run cannot go by
        // without its timeline being written.
        Timeline timeline(world, "no/such/dir/timeline.jsonl");
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no/such/dir/timeline.jsonl: cannot write the timeline");
    }
}

// Walking over the desk before any payment collects a pile of nothing (the
// first such walk comes at 0:35 of a fresh game): the timeline tells of
// money collected, never of none.
TEST(Timeline, ACashPileOfNothingIsNoEvent) {
    const fs::path path = fs::temp_directory_path() / ("lancafe-timeline-pile-" + std::to_string(::getpid()) + ".jsonl");
    World world;
    {
        Timeline timeline(world, path.string());
        timeline.Listen();
        // No frame has run, so the event that is written bears the time 0, and with no call to
        // AfterFrame there is no second line beside it.
        world.services().Get<GameEvents>().CashPileCollected(0);
        world.services().Get<GameEvents>().CashPileCollected(160);
        timeline.Finish();
    }
    const auto lines = ReadLines(path);
    fs::remove(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], json::parse(R"({"t":0,"event":"cashPile","amount":160})"));
}
