// The cafe rebuilt from the saved progress when the scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sceneio/Registry.h"
#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "state/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "staff/HelperManager.h"
#include "state/GameManager.h"
#include "support/TestSupport.h"

using namespace lc;

namespace lc {
// Readable failures for colours.
void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace lc

namespace {

// The fixture scene's own values, which the restore leaves alone unless the
// saved progress calls for a change.
constexpr int kComputerPads = 6;
// Counts the land pieces as well as the land pads: ExpectLand walks LandPiece0 and LandPiece1 with
// it.
constexpr int kLandPads = 2;
constexpr int kHelpers = 3;
// Differs from the speeds that saved levels give (1.0 to 2.5), so a helper still at 0.75 shows
// that the restore left the speed alone.
constexpr float kSceneWalkingSpeed = 0.75f;
// Placeholder texts that no restored state is expected to write. A label still reading them was
// not touched, which an ordinary starting text such as "0" could not prove.
constexpr const char* kSceneLevelText = "level?";
constexpr const char* kScenePriceText = "price?";
constexpr const char* kCashierCard = "Canvas/StaffPage/CashierFrame/Card";
constexpr const char* kHelperCard = "Canvas/StaffPage/HelperFrame/Card";
constexpr const char* kSpeedCard = "Canvas/UpgradePage/SpeedFrame/Card";

const Color kSceneFrame{0.2f, 0.4f, 0.6f, 1};
const Color kSceneIcon{0.3f, 0.3f, 0.3f, 1};
const Color kBuyableFrame{224 / 255.0f, 208 / 255.0f, 1, 1};
const Color kCardGrey{0.76862746f, 0.78039217f, 0.7882353f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kHalfGrey{0.5f, 0.5f, 0.5f, 1};

// Everything that makes up a card's look.
struct CardState {
    Color frame;
    Color icon;
    std::string picture;
    // One flag for each of the buy button's first three children; the sold-out marker is the
    // fourth child.
    bool priceShown[3];
    bool soldOutShown;
    bool acceptsTaps;
    // The defaulted comparison covers every member, the price array element by element, so a field
    // added to the struct is compared without further work. PrintTo has to be extended by hand.
    bool operator==(const CardState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CardState. Without it a failed comparison would not print the parts by name.
void PrintTo(const CardState& s, std::ostream* os) {
    *os << "frame ";
    lc::PrintTo(s.frame, os);
    *os << " icon ";
    lc::PrintTo(s.icon, os);
    *os << " picture \"" << s.picture << "\" price " << s.priceShown[0] << s.priceShown[1] << s.priceShown[2]
        << " sold-out " << s.soldOutShown << " taps " << s.acceptsTaps;
}

// Scene means the card still looks as the fixture made it. Locked and SoldOut share their colours,
// picture and refusal of taps; they differ in that a locked card shows its price parts and a
// sold-out card shows the marker instead.
enum class Look { Scene, Buyable, Locked, SoldOut };

CardState Expected(Look look) {
    switch (look) {
        case Look::Scene: return {kSceneFrame, kSceneIcon, "card", {true, true, true}, false, true};
        case Look::Buyable: return {kBuyableFrame, kWhite, "buy", {true, true, true}, false, true};
        case Look::Locked: return {kCardGrey, kHalfGrey, "unbuy", {true, true, true}, false, false};
        case Look::SoldOut: return {kCardGrey, kHalfGrey, "unbuy", {false, false, false}, true, false};
    }
    // Reached only by a value outside the enum, since each named look returns above.
    return {};
}

// Collects a card's look from fixed child positions: the frame is the image on the card's parent,
// the icon is the first child of child 0, and the buy button is child 2. Nothing is checked for
// null, so a card read here must have all these pieces; the broken card further down is checked by
// path instead.
CardState Read(const GameObject& card) {
    const GameObject& button = *card.GetChild(2);
    CardState s{};
    s.frame = card.parent()->GetComponent<Image>()->color;
    s.icon = card.GetChild(0)->GetChild(0)->GetComponent<Image>()->color;
    s.picture = button.GetComponent<Image>()->sprite.name;
    // Reads the object's own flag, not whether its parents are shown. The speed card sits on the
    // upgrade page, which is hidden after a start, and its parts must still read as shown.
    for (std::size_t k = 0; k < 3; ++k) s.priceShown[k] = button.GetChild(k)->activeSelf();
    s.soldOutShown = button.GetChild(3)->activeSelf();
    s.acceptsTaps = button.GetComponent<Button>()->interactable;
    return s;
}

// The key is a view and owns no text, so it must refer to a string that outlives the entry, as the
// key constants do.
struct Saved {
    std::string_view key;
    int value;
};

// A loaded cafe with a given saved progress. The constructor stops before the first frame, so a
// test can look at the state between loading and starting, and then calls RunFrames itself.
struct Cafe {
    World world;
    explicit Cafe(const std::vector<Saved>& saved) {
        world.services().Get<LogService>().SetEcho(false);
        // Must come before the scene is loaded: the cards take their looks from the saved values
        // during the load, so a value written afterwards would miss them.
        for (const Saved& s : saved) Prefs::SetInt(s.key, s.value);
        LoadSceneFile(world, test::Fixture("scenes/cafe_restore.json"));
    }
    // Throws instead of returning null, so a wrong path fails the test with the path in the
    // message. It finds hidden objects too, which the checks on hidden pads and helpers depend on.
    GameObject& At(const std::string& path) const {
        GameObject* o = world.scene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    const TextLabel& Label(const std::string& path) const { return *At(path).GetComponent<TextLabel>(); }
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: a line with "error: " further along is not taken.
        for (const auto& line : world.services().Get<LogService>().lines())
            if (line.rfind("error: ", 0) == 0) out.push_back(line);
        return out;
    }
};

// What a saved state shows after the first frame. The defaults are a first
// start; each case names what differs.
struct RestoreCase {
    const char* name;
    std::vector<Saved> saved;
    std::string score = "0";
    int computers = 0;
    // Indexes of the pads on offer. A pad's index equals the number already bought, so with one
    // computer pad 1 is offered; the same holds for the land pads.
    std::vector<int> computerPadsShown = {};
    std::vector<int> landPadsShown = {};
    // The number of pieces open, counted from piece 0, not an index. helpersAtWork counts the
    // helpers in the same way.
    int landOpen = 0;
    int helpersAtWork = 0;
    // Saved speed levels 1 to 4 are expected to give 1.0, 1.5, 2.0 and 2.5, which is 0.5 + 0.5 ×
    // level. With no level saved the scene's own speed stays.
    float walkingSpeed = kSceneWalkingSpeed;
    bool cashierShown = false;
    bool upgradeAreaShown = false;
    Look cashierCard = Look::Scene;
    Look helperCard = Look::Scene;
    const char* helperCount = "0";  // nullptr: the count is hidden and the full marker shown
    Look speedCard = Look::Locked;
    // The label runs one behind the saved level: level 2 shows "1X" and level 3 shows "2X". At a
    // first start the restore writes "0" over the scene's text, but with a helper and no speed
    // level the scene's text stays, so those cases name it.
    const char* speedLevel = "0";  // nullptr: the label is switched off
    const char* speedPrice = kScenePriceText;
    // True is what the fixture starts with. The cases with levels 1 to 3 expect the marker to be
    // hidden, and level 4 expects it shown.
    bool topSpeedShown = true;
};

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void ExpectComputers(const Cafe& cafe, const RestoreCase& c) {
    const GameObject& seats = cafe.At("Seats");
    // Asserted because the loop below dereferences this many children. A failed assertion leaves
    // only this function; the caller goes on with its other checks.
    ASSERT_EQ(seats.childCount(), static_cast<std::size_t>(c.computers));
    for (int i = 0; i < c.computers; ++i) {
        SCOPED_TRACE("computer " + std::to_string(i));
        const GameObject& pc = *seats.GetChild(static_cast<std::size_t>(i));
        // Seat i must stand at place i, so the order in which the restore creates computers is
        // checked along with their number.
        const GameObject& place = cafe.At("Places/Place" + std::to_string(i));
        EXPECT_EQ(pc.parent(), &seats);
        EXPECT_NEAR(glm::distance(pc.transform.position(), place.transform.position()), 0.0f, 1e-4f);
        // A quaternion and its negative describe the same rotation, so equal rotations give a dot
        // product of 1 or -1. Taking the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(pc.transform.localRotation(), place.transform.localRotation())), 1.0f, 1e-5f);
        EXPECT_EQ(pc.transform.localScale(), Vec3(0.9f));
        EXPECT_TRUE(pc.activeInHierarchy());
        // The seats number what the restore created, since they start after it.
        EXPECT_EQ(pc.GetComponent<Computer>()->ComId, i + 1);
    }
    // One entry for each computer shows that the seats counted them. The instance is dereferenced
    // unchecked, so a frame must have run before this is called.
    EXPECT_EQ(ComputerManagement::instance->ReservedComputer.size(), static_cast<std::size_t>(c.computers));
}

// Checks every pad, not just the expected ones, so an extra pad on offer fails too. The size is
// compared only for pads that are shown, because a hidden pad has no expected size here.
void ExpectPads(const Cafe& cafe, const RestoreCase& c) {
    for (int k = 0; k < kComputerPads; ++k) {
        const GameObject& pad = cafe.At("Pads/ComputerPad" + std::to_string(k));
        const bool shown = Contains(c.computerPadsShown, k);
        EXPECT_EQ(pad.activeSelf(), shown) << "computer pad " << k;
        if (shown) {
            EXPECT_EQ(pad.transform.localScale(), Vec3(0.3f)) << "computer pad " << k;
        }
    }
    for (int k = 0; k < kLandPads; ++k) {
        const GameObject& pad = cafe.At("Pads/LandPad" + std::to_string(k));
        const bool shown = Contains(c.landPadsShown, k);
        EXPECT_EQ(pad.activeSelf(), shown) << "land pad " << k;
        if (shown) {
            EXPECT_EQ(pad.transform.localScale(), Vec3(0.4f)) << "land pad " << k;
        }
    }
}

// With landOpen 1, piece 0 must be shown at full size while piece 1 stays hidden at the fixture's
// half size. The wall goes with the first piece, not the last.
void ExpectLand(const Cafe& cafe, const RestoreCase& c) {
    for (int k = 0; k < kLandPads; ++k) {
        const GameObject& piece = cafe.At("Land/LandPiece" + std::to_string(k));
        const bool open = k < c.landOpen;
        EXPECT_EQ(piece.activeSelf(), open) << "land piece " << k;
        EXPECT_EQ(piece.transform.localScale(), Vec3(open ? 1.0f : 0.5f)) << "land piece " << k;
    }
    EXPECT_EQ(cafe.At("Land/Wall").activeSelf(), c.landOpen == 0);
}

void ExpectStaff(const Cafe& cafe, const RestoreCase& c) {
    for (int k = 0; k < kHelpers; ++k) {
        const GameObject& h = cafe.At("Staff/Helper" + std::to_string(k));
        EXPECT_EQ(h.activeSelf(), k < c.helpersAtWork) << "helper " << k;
        // The speed applies to helpers not yet hired as well: with one helper and speed level 2,
        // helpers 1 and 2 are hidden but already at 1.5. The exact comparison works because these
        // speeds have exact float values.
        EXPECT_EQ(h.GetComponent<NavMeshAgent>()->speed, c.walkingSpeed) << "helper " << k << ", shown or not";
    }
    EXPECT_EQ(cafe.At("Desk/Cashier").activeSelf(), c.cashierShown);
    const GameObject& area = cafe.At("Desk/UpgradeArea");
    EXPECT_EQ(area.activeSelf(), c.upgradeAreaShown);
    EXPECT_EQ(area.transform.localScale(), Vec3(c.upgradeAreaShown ? 1.0f : 0.5f));
}

void ExpectCards(const Cafe& cafe, const RestoreCase& c) {
    EXPECT_EQ(Read(cafe.At(kCashierCard)), Expected(c.cashierCard)) << "cashier card";
    EXPECT_EQ(Read(cafe.At(kHelperCard)), Expected(c.helperCard)) << "helper card";
    EXPECT_EQ(Read(cafe.At(kSpeedCard)), Expected(c.speedCard)) << "speed card";

    const GameObject& count = cafe.At("Canvas/StaffPage/HelperFrame/Card/Count/Label");
    // The count label and the full marker exclude each other: a null helperCount expects the label
    // hidden and the marker shown, any other value the reverse.
    EXPECT_EQ(count.activeSelf(), c.helperCount != nullptr);
    // The guard is needed as well as the check above, since a text must not be compared with a
    // null pointer.
    if (c.helperCount) {
        EXPECT_EQ(count.GetComponent<TextLabel>()->text, c.helperCount);
    }
    EXPECT_EQ(cafe.At("Canvas/StaffPage/HelperFrame/Card/Count/Full").activeSelf(), c.helperCount == nullptr);

    const TextLabel& level = cafe.Label("Canvas/UpgradePage/SpeedFrame/Card/Level");
    // The level is switched off on the label component, not by hiding its object as with the
    // helper count, so enabled() is the state to look at.
    EXPECT_EQ(level.enabled(), c.speedLevel != nullptr);
    if (c.speedLevel) {
        EXPECT_EQ(level.text, c.speedLevel);
    }
    // Checked at level 4 too, where no further level is for sale and the scene's own price text is
    // expected to remain.
    EXPECT_EQ(cafe.Label("Canvas/UpgradePage/SpeedFrame/Card/NextPrice").text, c.speedPrice);
    EXPECT_EQ(cafe.At("Canvas/UpgradePage/SpeedFrame/Card/TopSpeed").activeSelf(), c.topSpeedShown);
}

// The panel opens on the staff page after every start.
void ExpectStaffTab(const Cafe& cafe) {
    EXPECT_TRUE(cafe.At("Canvas/StaffPage").activeSelf());
    EXPECT_FALSE(cafe.At("Canvas/UpgradePage").activeSelf());
    // White marks the open tab's button and half grey the other one.
    EXPECT_EQ(cafe.At("Canvas/StaffButton").GetComponent<Image>()->color, kWhite);
    EXPECT_EQ(cafe.At("Canvas/UpgradeButton").GetComponent<Image>()->color, kHalfGrey);
}

}  // namespace

// Runs a table of saved states, each naming only what differs from a first start. For example, 4
// computers and 1 piece of land offer computer pad 4 and land pad 1, while 3 computers without
// land fill area one and offer land pad 0 alone. A new case needs a saved state that fits the
// scene, since any error line fails it.
TEST(GameManagerRestore, EachSavedStateShowsItsCafe) {
    using namespace keys;
    // Area one holds 3 computers; the scene has 6 computer pads and 2 land pads.
    const RestoreCase cases[] = {
        {.name = "first start: nothing bought, no pad offered (the tutorial offers the first)", .saved = {}},
        {.name = "one computer",
         .saved = {{ComputerCount, 1}, {Score, 1234}},
         .score = "1234",
         .computers = 1,
         .computerPadsShown = {1}},
        {.name = "a score below zero after a drain step", .saved = {{Score, -5}}, .score = "-5"},
        {.name = "area one full, no land: land pad 0 and no computer pad",
         .saved = {{ComputerCount, 3}},
         .computers = 3,
         .landPadsShown = {0}},
        // Mended: the land bought has room for the next computer, whose pad
        // stayed hidden until the second piece of land was bought.
        {.name = "area one full, one of two land pieces: land pad 1 and the next computer pad on offer",
         .saved = {{ComputerCount, 3}, {LandCount, 1}},
         .computers = 3,
         .computerPadsShown = {3},
         .landPadsShown = {1},
         .landOpen = 1},
        {.name = "area one full, all land bought: the next computer pad",
         .saved = {{ComputerCount, 3}, {LandCount, 2}},
         .computers = 3,
         .computerPadsShown = {3},
         .landOpen = 2},
        {.name = "beyond area one with land left: the next computer pad and the next land pad",
         .saved = {{ComputerCount, 4}, {LandCount, 1}},
         .computers = 4,
         .computerPadsShown = {4},
         .landPadsShown = {1},
         .landOpen = 1},
        {.name = "beyond area one, all land bought: only the next computer pad",
         .saved = {{ComputerCount, 4}, {LandCount, 2}},
         .computers = 4,
         .computerPadsShown = {4},
         .landOpen = 2},
        {.name = "every computer pad bought: no pad at all",
         .saved = {{ComputerCount, 6}, {LandCount, 2}},
         .computers = 6,
         .landOpen = 2},
        // Mended: the card took no look here, so a scene that starts it locked
        // kept it locked for good once all three helpers were bought.
        {.name = "one helper, no speed level: the first speed level is for sale",
         .saved = {{AutoHelper, 1}, {HelperCount, 1}},
         .helpersAtWork = 1,
         .helperCount = "1",
         .speedCard = Look::Buyable,
         .speedLevel = kSceneLevelText},
        {.name = "two helpers",
         .saved = {{AutoHelper, 1}, {HelperCount, 2}},
         .helpersAtWork = 2,
         .helperCount = "2",
         .speedCard = Look::Buyable,
         .speedLevel = kSceneLevelText},
        {.name = "three helpers: the helper card is full",
         .saved = {{AutoHelper, 1}, {HelperCount, 3}},
         .helpersAtWork = 3,
         .helperCard = Look::SoldOut,
         .helperCount = nullptr,
         .speedCard = Look::Buyable,
         .speedLevel = kSceneLevelText},
        {.name = "speed level 1 (restored, never bought)",
         .saved = {{AutoHelper, 1}, {HelperCount, 1}, {HelperSpeed, 1}},
         .helpersAtWork = 1,
         .walkingSpeed = 1.0f,
         .helperCount = "1",
         .speedCard = Look::Buyable,
         .speedLevel = "0",
         .speedPrice = "500",
         .topSpeedShown = false},
        {.name = "speed level 2",
         .saved = {{AutoHelper, 1}, {HelperCount, 1}, {HelperSpeed, 2}},
         .helpersAtWork = 1,
         .walkingSpeed = 1.5f,
         .helperCount = "1",
         .speedCard = Look::Buyable,
         .speedLevel = "1X",
         .speedPrice = "800",
         .topSpeedShown = false},
        {.name = "speed level 3",
         .saved = {{AutoHelper, 1}, {HelperCount, 2}, {HelperSpeed, 3}},
         .helpersAtWork = 2,
         .walkingSpeed = 2.0f,
         .helperCount = "2",
         .speedCard = Look::Buyable,
         .speedLevel = "2X",
         .speedPrice = "1000",
         .topSpeedShown = false},
        {.name = "speed level 4: the speed card is sold out",
         .saved = {{AutoHelper, 1}, {HelperCount, 1}, {HelperSpeed, 4}},
         .helpersAtWork = 1,
         .walkingSpeed = 2.5f,
         .helperCount = "1",
         .speedCard = Look::SoldOut,
         .speedLevel = nullptr,
         .topSpeedShown = true},
        {.name = "automatic cashier bought",
         .saved = {{AutoCashier, 1}},
         .cashierShown = true,
         .cashierCard = Look::SoldOut},
        {.name = "upgrade area revealed", .saved = {{CashierTutorial, 2}}, .upgradeAreaShown = true},
        {.name = "first payment shown, upgrade area not yet revealed", .saved = {{CashierTutorial, 1}}},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cafe for each case. A key missing from the case must read as unset, so no saved
        // value may carry over from the case before.
        Cafe cafe(c.saved);
        cafe.world.RunFrames(1);
        // This assertion ends the whole test, later cases included, because it stands in the test
        // body and not in a helper function.
        ASSERT_NE(GameManager::instance, nullptr);
        EXPECT_EQ(GameManager::instance, cafe.At("GameManager").GetComponent<GameManager>());
        EXPECT_EQ(cafe.Label("Canvas/Score").text, c.score);
        ExpectComputers(cafe, c);
        ExpectPads(cafe, c);
        ExpectLand(cafe, c);
        ExpectStaff(cafe, c);
        ExpectCards(cafe, c);
        ExpectStaffTab(cafe);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(cafe.ErrorLines().empty()) << cafe.ErrorLines().front();
    }
}

TEST(GameManagerRestore, CardsTakeTheirLooksWhenTheSceneLoadsAndTheRestBeforeTheFirstFrame) {
    Cafe cafe({{keys::HelperCount, 3}, {keys::AutoCashier, 1}, {keys::CashierTutorial, 2}, {keys::ComputerCount, 1},
               {keys::Score, 50}});
    // Loaded, no frame yet: the creation step has run, the first-frame step not.
    EXPECT_EQ(Read(cafe.At(kHelperCard)), Expected(Look::SoldOut));
    EXPECT_EQ(Read(cafe.At(kCashierCard)), Expected(Look::SoldOut));
    EXPECT_TRUE(cafe.At("Desk/Cashier").activeSelf());
    EXPECT_TRUE(cafe.At("Desk/UpgradeArea").activeSelf());
    // The manager publishes itself in its first-frame step, although its creation step has already
    // set the cards, the cashier and the upgrade area.
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(cafe.Label("Canvas/Score").text, "?");
    EXPECT_EQ(cafe.At("Seats").childCount(), 0u);
    // Helpers wait for the first frame because the roster has to start before they can be handed
    // out, as the next test checks.
    EXPECT_FALSE(cafe.At("Staff/Helper0").activeSelf());

    cafe.world.RunFrames(1);
    EXPECT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(cafe.Label("Canvas/Score").text, "50");
    EXPECT_EQ(cafe.At("Seats").childCount(), 1u);
    // The third helper is at work although this save has no AutoHelper entry: the helper count is
    // enough.
    EXPECT_TRUE(cafe.At("Staff/Helper2").activeSelf());
}

TEST(GameManagerRestore, StartsAfterTheHelperRosterAndBeforeTheSeats) {
    // The scene lists the seats first and the roster last; the start order,
    // not the scene order, decides.
    Cafe cafe({{keys::ComputerCount, 2}, {keys::AutoHelper, 1}, {keys::HelperCount, 2}, {keys::HelperSpeed, 2}});
    cafe.world.RunFrames(1);
    ASSERT_NE(HelperManager::instance, nullptr);
    EXPECT_TRUE(cafe.At("Staff/Helper1").activeSelf()) << "the restore found the roster";
    // Helper 2 is hidden, as the save has two helpers, but it must have the speed of level 2 all
    // the same.
    EXPECT_EQ(cafe.At("Staff/Helper2").GetComponent<NavMeshAgent>()->speed, 1.5f);
    ASSERT_NE(ComputerManagement::instance, nullptr);
    // Two free seats. Had the seats started before the restore, there would have been no computers
    // for them to count.
    EXPECT_EQ(ComputerManagement::instance->ReservedComputer, (std::vector<bool>{false, false}))
        << "the seats started after the computers were created";
    EXPECT_EQ(cafe.At("Seats").GetChild(1)->GetComponent<Computer>()->ComId, 2);
}

TEST(GameManagerRestore, ASaveLargerThanTheSceneRebuildsWhatFitsAndSaysSo) {
    // The scene has room for 6 computers, 2 pieces of land and 3 helpers, so each of these three
    // counts is too large. The restore is expected to stop at the scene's limits and to report the
    // saved number, not the reduced one.
    Cafe cafe({{keys::ComputerCount, 9}, {keys::LandCount, 5}, {keys::AutoHelper, 1}, {keys::HelperCount, 5}});
    cafe.world.RunFrames(1);
    EXPECT_EQ(cafe.At("Seats").childCount(), 6u);
    for (int k = 0; k < kComputerPads; ++k)
        EXPECT_FALSE(cafe.At("Pads/ComputerPad" + std::to_string(k)).activeSelf()) << k;
    EXPECT_TRUE(cafe.At("Land/LandPiece1").activeSelf());
    EXPECT_TRUE(cafe.At("Staff/Helper2").activeSelf());
    // A count the card has no look for leaves the card alone.
    EXPECT_EQ(cafe.Label("Canvas/StaffPage/HelperFrame/Card/Count/Label").text, "?");
    EXPECT_EQ(Read(cafe.At(kHelperCard)), Expected(Look::Scene));

    const std::vector<std::string> errors = cafe.ErrorLines();
    for (const char* key : {"\"ComputerCount\" is 9", "\"LandCount\" is 5", "\"HelperCount\" is 5"})
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& l) { return l.find(key) != std::string::npos; }))
            << key;
}

// Every object of the cafe with what a player sees of it.
std::vector<std::string> SceneLook(const Cafe& cafe) {
    // Walks the tree with an explicit stack. Children are pushed in order, so the last one is
    // visited first; what matters is that equal trees give equal lists. Positions are in world
    // space and printed to six decimals, so tinier differences pass, and of the scale only x is
    // compared.
    std::vector<std::string> look;
    std::vector<const GameObject*> open(cafe.world.scene().roots().begin(), cafe.world.scene().roots().end());
    while (!open.empty()) {
        const GameObject* o = open.back();
        open.pop_back();
        const Vec3 p = o->transform.position(), s = o->transform.localScale();
        look.push_back(o->Path() + (o->activeSelf() ? " shown " : " hidden ") + std::to_string(p.x) + "," +
                       std::to_string(p.y) + "," + std::to_string(p.z) + " x" + std::to_string(s.x));
        for (const GameObject* c : o->children()) open.push_back(c);
    }
    return look;
}

// A damaged save with counts near the top of the integer range restores as
// the full cafe does, rather than stepping through two billion places.
TEST(GameManagerRestore, AHugeSavedCountRestoresAsTheFullCafe) {
    // The largest 32-bit int. Besides the endless loop, it catches arithmetic on the count: adding
    // even 1 to it would overflow.
    constexpr int kHuge = 2147483647;
    struct Case {
        std::string_view key;
        int full;
    };
    // The comparison counts are too large for the scene as well, so both cafes go through the same
    // cut to what fits and must end up looking alike.
    for (const Case& c : {Case{keys::ComputerCount, 9}, Case{keys::LandCount, 5}, Case{keys::HelperCount, 5}}) {
        SCOPED_TRACE(std::string(c.key));
        Cafe full({{c.key, c.full}, {keys::AutoHelper, 1}});
        full.world.RunFrames(2);
        Cafe huge({{c.key, kHuge}, {keys::AutoHelper, 1}});
        huge.world.RunFrames(2);
        EXPECT_EQ(SceneLook(huge), SceneLook(full));
        const std::vector<std::string> errors = huge.ErrorLines();
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& l) {
            return l.find("\"" + std::string(c.key) + "\" is 2147483647") != std::string::npos;
        }));
    }
}

TEST(GameManagerRestore, ACardMissingAPieceIsNamedAndTheRestOfItsLookApplies) {
    World world;
    world.services().Get<LogService>().SetEcho(false);
    // A bought cashier calls for the sold-out look, which touches the frame, the icon and the buy
    // button. The scene below leaves out the button, so two of the three parts can still be
    // applied.
    Prefs::SetInt(keys::AutoCashier, 1);
    LoadSceneText(world, R"({"objects": [
      {"name": "Frame", "components": [{"type": "Image"}], "children": [
        {"name": "Card", "children": [
          {"name": "IconHolder", "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "cashierUpgrade": "Frame/Card",
                                              "UnBuySprite": "unbuy"}]}]})",
                  "broken_card.json");
    world.RunFrames(1);
    EXPECT_EQ(world.scene().Find("Frame")->GetComponent<Image>()->color, kCardGrey);
    EXPECT_EQ(world.scene().Find("Frame/Card/IconHolder/Icon")->GetComponent<Image>()->color, kHalfGrey);
    const auto& lines = world.services().Get<LogService>().lines();
    ASSERT_FALSE(lines.empty());
    // Child 2 is the same position Read uses for the buy button. Being the first line, the message
    // also shows that nothing was logged before it.
    EXPECT_EQ(lines.front(), "error: Frame/Card: has no child 2 (buy button)");
}

TEST(GameManagerRestore, AMinimalSceneWithoutStaffOrCardsRestoresWithoutFault) {
    // Other tests' scenes leave most references empty: nothing is touched
    // that the scene does not name.
    World world;
    world.services().Get<LogService>().SetEcho(false);
    // These values call for a sold-out cashier card, top helper speed and two computers, so the
    // restore has a reason to reach for references that this scene leaves empty.
    Prefs::SetInt(keys::AutoCashier, 1);
    Prefs::SetInt(keys::HelperSpeed, 4);
    Prefs::SetInt(keys::ComputerCount, 2);
    LoadSceneText(world, R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})",
                  "bare.json");
    world.RunFrames(1);
    EXPECT_NE(GameManager::instance, nullptr);
    world.scene().Destroy(*world.scene().Find("GameManager"));
    // The instance is checked after another frame, so the test does not require Destroy to clear
    // it at once.
    world.RunFrames(1);
    EXPECT_EQ(GameManager::instance, nullptr);
}

TEST(GameManagerRestore, SceneFieldsCarryTheirNamesInOrder) {
    const TypeInfo* type = Registry::Global().Find("GameManager");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& f : type->fields) names.push_back(f.name);
    // These are the keys scene files use to fill the manager, so the spellings must match letter
    // for letter. Renaming a field breaks the scenes that name it, and adding or moving one means
    // changing this list in the same way.
    const std::vector<std::string> expected = {
        "score", "scoreCounter", "cashCollectCustomers", "upgradePanel", "computerInstantiate",
        "computerInstatiatePos", "parentComputer", "cahierObject", "moneyCollectPosition", "cash2D",
        "cashDestinationPos", "cash2DParent", "customerEmojiParent", "poor5", "abg7", "excellent9",
        "cashJathhoParent", "cashierUpgrade", "helperUpgrade", "helperSpeedUpgrade", "plusComputerObject",
        "plusLandObject", "LandObject", "movableWallStatic", "areaOneCapacity", "areaTwoCapacity",
        "coinCollectAudioSource", "CoinMoveTo2DAudioSource", "buyLandAudioSource", "buyComputerAudioSource",
        "upgardeAndCashierAudioSource", "startTimerAudioSource", "BuyPositionAudioSource", "upgradeAudioSource",
        "particleBuyComputer", "helper", "UpgradeArea", "staffButton", "upgradeButton", "staffMiniPanel",
        "upgradeMiniPanel", "speedUpgradeText", "trueSpeedUpgradeImage", "buySprite", "UnBuySprite",
        "speedIncreasePrice"};
    EXPECT_EQ(names, expected);
}

TEST(GameManagerRestore, SoundFieldsNameSoundSourcesAndLabelFieldsTextLabels) {
    World world;
    world.services().Get<LogService>().SetEcho(false);
    const char* sounds[] = {"coinCollectAudioSource", "CoinMoveTo2DAudioSource", "buyLandAudioSource",
                            "buyComputerAudioSource", "upgardeAndCashierAudioSource", "startTimerAudioSource",
                            "BuyPositionAudioSource", "upgradeAudioSource"};
    std::string fields = R"("score": "Label", "speedUpgradeText": "Label", "speedIncreasePrice": "Label")";
    // Points all eight sound fields at one object, which is enough to show that each accepts an
    // object with a sound source.
    for (const char* s : sounds) fields += std::string(", \"") + s + "\": \"Sound\"";
    LoadSceneText(world,
                  std::string(R"({"objects": [{"name": "Label", "components": [{"type": "TextLabel"}]},
                                             {"name": "Sound", "components": [{"type": "AudioSource"}]},
                                             {"name": "GameManager", "components": [{"type": "GameManager", )") +
                      fields + "}]}]}",
                  "fields.json");
    // No frame is run: the references are already resolved when the load returns.
    const GameManager& gm = *world.scene().Find("GameManager")->GetComponent<GameManager>();
    EXPECT_EQ(gm.upgradeAudioSource.get(), world.scene().Find("Sound")->GetComponent<AudioSource>());
    EXPECT_EQ(gm.speedIncreasePrice.get(), world.scene().Find("Label")->GetComponent<TextLabel>());

    // A sound field pointing at an object without a sound source is refused at load.
    World other;
    EXPECT_THROW(LoadSceneText(other, R"({"objects": [{"name": "Mute"}, {"name": "GameManager", "components": [
                   {"type": "GameManager", "buyLandAudioSource": "Mute"}]}]})",
                               "mute.json"),
                 SceneError);
}

// The instance answers for the world in use, which changes when another world is created or runs a
// frame. It gives a manager only if that manager belongs to this world, and null otherwise, even
// while the first cafe's manager still exists.
TEST(GameManagerRestore, TwoCafesInOneProcessNeverReachEachOthersManagers) {
    Cafe first({{keys::Score, 10}, {keys::HelperCount, 1}});
    first.world.RunFrames(1);
    // Kept as a plain pointer because the instance stops answering with it as soon as the second
    // cafe is created.
    GameManager* firstManager = GameManager::instance;
    ASSERT_NE(firstManager, nullptr);

    Cafe second({{keys::Score, 20}});
    EXPECT_EQ(GameManager::instance, nullptr) << "the second cafe has not started: the first's manager must not answer";
    EXPECT_EQ(HelperManager::instance, nullptr);
    second.world.RunFrames(1);
    EXPECT_EQ(GameManager::instance, second.At("GameManager").GetComponent<GameManager>());
    EXPECT_NE(GameManager::instance, firstManager);

    first.world.RunFrames(1);
    EXPECT_EQ(GameManager::instance, nullptr) << "the slot holds the second cafe's manager";
    EXPECT_EQ(first.Label("Canvas/Score").text, "10");
    EXPECT_EQ(second.Label("Canvas/Score").text, "20");
    // One helper in the first cafe and none in the second: the second save has no helper count,
    // and the first one's must not show through.
    EXPECT_EQ(first.At("Staff/Helper0").activeSelf(), true);
    EXPECT_EQ(second.At("Staff/Helper0").activeSelf(), false);
}
