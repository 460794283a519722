// What the game's code expects of the cafe scene: tags, children by index,
// arrays that belong together, prices, the templates, and what is shown when
// a new game starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <typeindex>
#include <string>
#include <vector>

#include "CafeScene.h"
#include "customers/AssignCustomerNavmesh.h"
#include "customers/CashCollectFromCustomer.h"
#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "state/ComputerPrice.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "state/SaveKeys.h"
#include "platform/render/Camera.h"
#include "platform/render/DoorSwing.h"
#include "platform/render/WalkSwing.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"
#include "presentation/Camera_Follow.h"
#include "presentation/CoinCollector.h"
#include "presentation/LookAtToCamera.h"
#include "staff/Helper.h"
#include "staff/HelperManager.h"
#include "startup/Analytics_Init.h"
#include "state/GameManager.h"
#include "tutorial/ArrowLookAt.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::CafeScene;
using test::TheOne;

namespace {

// What one piece of tutorial ground money adds to the score.
constexpr int kGroundMoneyWorth = 25;
// The tutorial saves this price for its pad at every start of a new game.
constexpr int kTutorialPrice = 500;

// The reference points into the cafe's world, so it is good only while that CafeScene lives. With
// several managers the test is marked failed, yet the last one found is still returned; with none,
// TheOne throws.
GameManager& Manager(CafeScene& cafe) { return TheOne<GameManager>(cafe.world().scene(), "GameManager"); }
Tutorial& Board(CafeScene& cafe) { return TheOne<Tutorial>(cafe.world().scene(), "Tutorial"); }

// An unset reference is kept as a null entry instead of being dropped, so the result has the same
// length and order as the input. Callers therefore check each pointer before they use it.
std::vector<GameObject*> Objects(const std::vector<Ref<GameObject>>& refs) {
    std::vector<GameObject*> out;
    for (const auto& r : refs) out.push_back(r.get());
    return out;
}

// The walk starts at the parent, so an object does not count as being under itself. It climbs to
// the root, so the ancestor may be at any depth.
bool Under(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool OnCanvas(const GameObject& o) { return CanvasOf(o) != nullptr; }

// Distance on the floor plane only: height is dropped, so things standing at different heights can
// still share a place. From (0, 0, 0) to (3, 5, 4) it gives 5, the length of (3, 4).
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Gives false both when the type is not registered and when it lacks the operation. Tests use it
// to skip the checks of a button whose operation this build does not have, instead of failing on
// it.
bool OperationExists(const char* type, const char* operation) {
    const TypeInfo* info = Registry::Global().Find(type);
    return info && info->FindOperation(operation);
}

// A box collider's world box contains a point (for unrotated, unscaled
// volumes, as the cafe's zones are).
bool BoxContains(const GameObject& o, const Vec3& p) {
    const auto* box = o.GetComponent<BoxCollider>();
    if (!box) return false;
    // The centre and the size are scaled but not rotated, so a turned volume would give a wrong
    // answer. With size 2 and scale 1 the half extent is 1, and a point exactly 1 away still
    // counts as inside because the comparison includes the border.
    const Vec3 c = o.transform.position() + box->center * o.transform.lossyScale();
    const Vec3 half = box->size * o.transform.lossyScale() * 0.5f;
    const Vec3 d = glm::abs(p - c);
    return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

// A failed ASSERT returns from this helper alone, not from the test that called it, so a loop over
// pads goes on and reports the other pads as well. ASSERT also needs the void return type. The
// text in `what` is how a failure tells which pad it concerns.
void ExpectPad(GameObject* pad, const char* tag, const std::string& what) {
    ASSERT_TRUE(pad) << what;
    EXPECT_EQ(pad->tag, tag) << what;
    EXPECT_FALSE(pad->activeSelf()) << what << " starts hidden: the game offers it";
    const auto* price = pad->GetComponent<ComputerPrice>();
    ASSERT_TRUE(price) << what << " has a ComputerPrice";
    // A price of 0 would pass the remainder check below, so it is ruled out here. Counting down by
    // 10, a price of 500 meets 0 after 50 steps, while 505 would go from 5 to -5 and miss it.
    EXPECT_GT(price->computerPrice, 0) << what;
    // The drain moves 10 a frame and completes only at exactly 0.
    EXPECT_EQ(price->computerPrice % 10, 0) << what;
    const auto* zone = pad->GetComponent<BoxCollider>();
    ASSERT_TRUE(zone) << what << " has a box the player stands in";
    EXPECT_TRUE(zone->isTrigger()) << what;
    // The label is found by its index, not its name, so putting another child in front of it in
    // the scene breaks this lookup.
    GameObject* label = pad->GetChild(0);
    ASSERT_TRUE(label) << what << " has its price label at child 0";
    const auto* text = label->GetComponent<TextLabel>();
    ASSERT_TRUE(text) << what;
    // Either way of turning the label is accepted: the flag on the text itself or a separate
    // component on the label object.
    EXPECT_TRUE(text->faceCamera || label->GetComponent<LookAtToCamera>()) << what << ": the label faces the camera";
    // The text must be the bare decimal number. A price of 500 needs "500"; a currency sign, a
    // space or a thousands separator would fail, and so would a price changed in only one of the
    // two places.
    EXPECT_EQ(text->text, std::to_string(price->computerPrice)) << what;
}

// For game components that may not be in every build yet.
bool HasComponentNamed(const GameObject& o, const char* type) {
    // The class is looked up by its registered name, so this test needs no header for it. An
    // unregistered type gives false, the same answer as a missing component, so a caller that
    // wants to tell them apart asks the registry first.
    const TypeInfo* info = Registry::Global().Find(type);
    if (!info) return false;
    // typeid on the dereferenced component gives its dynamic type, and the match is exact: a
    // component of a derived class does not count as its base.
    for (const auto& c : o.components())
        if (std::type_index(typeid(*c)) == info->type) return true;
    return false;
}

// There is no check here: the pad must be set and must carry a ComputerPrice before this is
// called.
int PriceOf(const Ref<GameObject>& pad) { return pad->GetComponent<ComputerPrice>()->computerPrice; }

}  // namespace

// ---------------------------------------------------------------- loading

TEST(CafeScene, LoadsAndRunsItsFirstSecondsWithoutAnErrorForNewAndFullSaves) {
    struct Save {
        const char* what;
        CafeScene::Save keys;
    };
    const Save saves[] = {
        {"a new game", {}},
        {"area one full, no land", {{keys::Tutorial, 1}, {keys::ComputerCount, 4}, {keys::CashierTutorial, 1}}},
        {"everything bought",
         {{keys::Tutorial, 1}, {keys::ComputerCount, 10}, {keys::LandCount, 2}, {keys::AutoCashier, 1},
          {keys::AutoHelper, 1}, {keys::HelperCount, 3}, {keys::HelperSpeed, 4}, {keys::CashierTutorial, 2},
          {keys::CashierDirection, 1}, {keys::FirstCustomerTutorial, 1}, {keys::LandPlusTutorial, 1},
          {keys::ReachCoinFast, 1}, {keys::Score, 12345}}},
    };
    // Each save gets a world of its own, so nothing bought or logged in one case can reach the
    // next.
    for (const Save& save : saves) {
        CafeScene cafe(save.keys);
        // Two seconds of frames run after loading, and the log is read only afterwards, so errors
        // from the load and from the first frames both show up. Comparing with an empty string,
        // instead of testing for emptiness, makes a failure print the error lines themselves.
        cafe.world().RunFor(2.0);
        EXPECT_EQ(cafe.Errors(), "") << save.what;
    }
}

// ---------------------------------------------------------------- tags

TEST(CafeScene, EveryZoneTagIsATriggerVolume) {
    CafeScene cafe;
    struct Zone {
        const char* tag;
        // A lower bound, so the scene may gain zones without a change here. It also keeps a
        // misspelt or missing tag from passing unnoticed, since the loop over objects would then
        // check nothing.
        int atLeast;
    };
    // Pads, the tutorial pad, the desk's zones, the upgrade area, the exit
    // and the doors: the player's or a customer's volume meets them.
    const Zone zones[] = {{"ComputerManagerTable", 1}, {"ComputerManagerExit", 1}, {"Upgrade", 1},
                          {"CashCollect", 1},          {"AddComputer", 8},         {"AddLand", 2},
                          {"AddTutorialComputer", 1},  {"CustomerDestroyPos", 1},  {"Door", 1}};
    // The list takes in hidden objects too. That matters here because the pads start hidden and
    // would otherwise not be counted.
    const std::vector<GameObject*> all = test::AllObjects(cafe.world().scene());
    for (const Zone& zone : zones) {
        int count = 0;
        for (GameObject* o : all) {
            if (o->tag != zone.tag) continue;
            ++count;
            const auto* box = o->GetComponent<BoxCollider>();
            // This ASSERT sits in the test body, so the first tagged object without a box ends the
            // whole test; the box is dereferenced right after it.
            ASSERT_TRUE(box) << o->Path() << " (" << zone.tag << ") has a box volume";
            EXPECT_TRUE(box->isTrigger()) << o->Path();
        }
        EXPECT_GE(count, zone.atLeast) << zone.tag;
    }
}

TEST(CafeScene, DoorsOpenForTheFirstCustomerAndSwing) {
    CafeScene cafe;
    // If nothing were tagged as a door, the loop would make no check at all and pass. The count
    // after the loop closes that gap.
    int doors = 0;
    for (GameObject* o : test::AllObjects(cafe.world().scene())) {
        if (o->tag != "Door") continue;
        ++doors;
        const auto* animator = o->GetComponent<Animator>();
        ASSERT_TRUE(animator) << o->Path();
        EXPECT_FALSE(animator->enabled()) << o->Path() << ": the first customer's touch enables it";
        EXPECT_TRUE(o->GetComponent<DoorSwing>()) << o->Path();
    }
    EXPECT_GE(doors, 2) << "a way in and a way out";
}

// ---------------------------------------------------------------- pads

TEST(CafeScene, PadsArePricedInTensRisingAlongTheWayAndLabelled) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    // These sizes are asserted first because front() below is valid only on a list that is not
    // empty.
    ASSERT_GE(gm.plusComputerObject.size(), 8u);
    ASSERT_GE(gm.plusLandObject.size(), 2u);
    for (std::size_t i = 0; i < gm.plusComputerObject.size(); ++i)
        ExpectPad(gm.plusComputerObject[i].get(), "AddComputer", "computer pad " + std::to_string(i));
    for (std::size_t i = 0; i < gm.plusLandObject.size(); ++i)
        ExpectPad(gm.plusLandObject[i].get(), "AddLand", "land pad " + std::to_string(i));
    ExpectPad(Board(cafe).tutorialplus.get(), "AddTutorialComputer", "the tutorial pad");
    EXPECT_EQ(PriceOf(Board(cafe).tutorialplus), kTutorialPrice);

    // Each list is compared only with itself, so land and computer prices are not ranked against
    // each other. The comparison of neighbours is strict: prices of 600, 700, 700 would fail at
    // index 2.
    for (const auto* list : {&gm.plusComputerObject, &gm.plusLandObject})
        for (std::size_t i = 1; i < list->size(); ++i)
            EXPECT_GT(PriceOf((*list)[i]), PriceOf((*list)[i - 1])) << "pad " << i << " costs more than the one before";
    EXPECT_GT(PriceOf(gm.plusComputerObject.front()), 0);
}

TEST(CafeScene, EachComputerPadStandsWhereItsComputerWillStand) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    // Both lists are read with the same index below, so there must be a place for every pad. Extra
    // places without a pad are allowed.
    ASSERT_GE(gm.computerInstatiatePos.size(), gm.plusComputerObject.size());
    // Only the floor position is compared, within 0.05 units, so a pad may lie lower or higher
    // than the marker it belongs to.
    for (std::size_t i = 0; i < gm.plusComputerObject.size(); ++i)
        EXPECT_LT(Flat(gm.plusComputerObject[i]->transform.position(), gm.computerInstatiatePos[i]->transform.position()),
                  0.05f)
            << "pad " << i;
    EXPECT_LT(Flat(Board(cafe).tutorialplus->transform.position(), Board(cafe).tutorialPc->transform.position()), 0.05f);
    // The tutorial reveals the next pad when its computer is bought: the
    // first regular computer pad, which nothing else would hide again.
    EXPECT_EQ(Board(cafe).secondPlus.get(), gm.plusComputerObject.front().get());
}

TEST(CafeScene, LandPadsOpenTheirOwnPiecesOfLandPastTheWall) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    // Pads and pieces of land are paired by index, so a pad without a piece, or a piece without a
    // pad, would shift or break the pairing.
    EXPECT_EQ(gm.LandObject.size(), gm.plusLandObject.size());
    ASSERT_TRUE(gm.movableWallStatic);
    EXPECT_TRUE(gm.movableWallStatic->activeSelf()) << "the wall closes area one at first";
    EXPECT_TRUE(gm.movableWallStatic->GetComponent<NavObstacle>());
    const auto* wall = gm.movableWallStatic->GetComponent<BoxCollider>();
    ASSERT_TRUE(wall);
    // The opposite of the zone rule: a trigger volume reports contact but does not block, so the
    // wall's box has to be solid. The NavObstacle checked above is the separate part that concerns
    // navigation.
    EXPECT_FALSE(wall->isTrigger()) << "the wall stops the player";
    for (std::size_t i = 0; i < gm.LandObject.size(); ++i) {
        GameObject* piece = gm.LandObject[i].get();
        ASSERT_TRUE(piece) << i;
        EXPECT_FALSE(piece->activeSelf()) << "land piece " << i << " starts hidden";
        // A purchase only shows the piece; it must already have its size.
        EXPECT_EQ(piece->transform.localScale(), Vec3(1)) << i;
        EXPECT_TRUE(piece->GetComponentInChildren<NavSurface>(true)) << "land piece " << i << " is floor to walk on";
    }
    // The first land pad is reachable before any land is bought: on this
    // side of the wall.
    const float wallZ = gm.movableWallStatic->transform.position().z;
    // This side of the wall is the one with the larger z. The same reading of z sorts the computer
    // places further down, so a cafe laid out in the other direction would fail both checks.
    EXPECT_GT(gm.plusLandObject.front()->transform.position().z, wallZ);
    // Together with the next line this puts the capacity strictly between 0 and the number of
    // pads, so that at least one pad belongs to area one and at least one lies beyond it.
    ASSERT_GT(gm.areaOneCapacity, 0);
    EXPECT_LT(gm.areaOneCapacity, static_cast<int>(gm.plusComputerObject.size()));
    // Area one's computers stand on this side of the wall, the rest beyond it.
    for (int i = 0; i < static_cast<int>(gm.computerInstatiatePos.size()); ++i) {
        // With a capacity of 4 and the wall at z 0, places 0 to 3 need z above 0 and places from 4
        // on need z below 0. A place exactly on the wall's z fails on either side.
        const float z = gm.computerInstatiatePos[static_cast<std::size_t>(i)]->transform.position().z;
        if (i < gm.areaOneCapacity)
            EXPECT_GT(z, wallZ) << "computer place " << i;
        else
            EXPECT_LT(z, wallZ) << "computer place " << i;
    }
}

// ---------------------------------------------------------------- seats

TEST(CafeScene, EverySeatHasASpotFacingItsComputer) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    auto& seats = TheOne<ComputerManagement>(cafe.world().scene(), "ComputerManagement");
    // The tutorial's computer and one for every pad.
    ASSERT_GE(seats.PcPos.size(), gm.plusComputerObject.size() + 1);
    // The game manager, the tutorial board and the seat list must agree on one parent object;
    // these are address comparisons, so an equal-looking copy would not do. With a single child
    // there at first, the tutorial's computer has child index 0, the same number as its seat.
    EXPECT_EQ(gm.parentComputer.get(), &seats.gameObject());
    EXPECT_EQ(Board(cafe).computerParent.get(), &seats.gameObject());
    ASSERT_EQ(seats.gameObject().childCount(), 1u) << "only the tutorial's computer stands there at first";
    EXPECT_EQ(seats.gameObject().GetChild(0), Board(cafe).tutorialPc.get());

    for (std::size_t i = 0; i < seats.PcPos.size(); ++i) {
        GameObject* spot = seats.PcPos[i].get();
        ASSERT_TRUE(spot) << "seat " << i;
        EXPECT_TRUE(spot->GetComponent<AssignCustomerNavmesh>()) << "seat " << i;
        // Seats beyond the last computer place have no computer to be measured against, but they
        // still had to pass the checks above. The comparison is > and not >= because of the shift
        // by one: with 8 places, seat 8 uses place 7, and seat 9 is the first to be skipped.
        if (i > gm.computerInstatiatePos.size()) continue;
        // Seat 0 belongs to the tutorial's computer, seat k to the k-th bought one.
        GameObject* computer = i == 0 ? Board(cafe).tutorialPc.get() : gm.computerInstatiatePos[i - 1].get();
        const Vec3 toComputer = computer->transform.position() - spot->transform.position();
        // The distance is kept between 0.8 and 1.6 on the floor plane: nearer, the customer would
        // stand in the desk; farther, away from it.
        const float distance = Flat(computer->transform.position(), spot->transform.position());
        EXPECT_GT(distance, 0.8f) << "seat " << i << " stands clear of its desk";
        EXPECT_LT(distance, 1.6f) << "seat " << i << " stands at its desk";
        const Vec3 facing = spot->transform.forward();
        // The height difference is zeroed before normalizing, so a tall or low computer does not
        // affect the result. For unit vectors the dot product is the cosine of the angle between
        // them, and 0.95 allows about 18 degrees. The facing keeps its own y, so a spot that tilts
        // up or down scores lower too.
        EXPECT_GT(glm::dot(glm::normalize(Vec3(toComputer.x, 0, toComputer.z)), facing), 0.95f)
            << "seat " << i << " faces its computer";
        // A bought computer takes its marker's local rotation as its own.
        if (i > 0) {
            // With an unrotated parent, a marker's local rotation equals its rotation in the
            // world, so copying the local one loses no turn. The loop index is one ahead of the
            // marker's, hence the i - 1 in the message.
            EXPECT_EQ(computer->parent()->transform.rotation(), kIdentity) << "marker " << i - 1;
        }
    }
}

TEST(CafeScene, ComputersAreTriggersTaggedComputerWithAHiddenScreen) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    // Both computers have to follow the same rules, since either may be the one a customer sits
    // at. The size and the first child are checked after the loop, for the tutorial's computer
    // alone.
    for (GameObject* computer : {gm.computerInstantiate.get(), Board(cafe).tutorialPc.get()}) {
        ASSERT_TRUE(computer);
        EXPECT_EQ(computer->tag, "Computer") << computer->Path();
        const auto* c = computer->GetComponent<Computer>();
        ASSERT_TRUE(c) << computer->Path();
        ASSERT_TRUE(c->Screen) << computer->Path();
        // Guards against a Screen reference that points at another computer's screen, which would
        // light up the wrong one.
        EXPECT_TRUE(Under(*c->Screen.get(), *computer)) << "its own screen";
        EXPECT_FALSE(c->Screen->activeSelf()) << "dark until a play time runs";
        const auto* box = computer->GetComponent<BoxCollider>();
        ASSERT_TRUE(box) << computer->Path();
        // A computer that appears under the player's feet must not shove them.
        EXPECT_TRUE(box->isTrigger()) << computer->Path();
        EXPECT_TRUE(computer->GetComponent<NavObstacle>()) << computer->Path() << ": customers walk around it";
    }
    GameObject* tutorialPc = Board(cafe).tutorialPc.get();
    EXPECT_FALSE(tutorialPc->activeSelf()) << "hidden until the tutorial's purchase";
    // The comparison is exact on all three axes, so the scene has to store 0.9 itself and not a
    // rounded neighbour such as 0.899.
    EXPECT_EQ(tutorialPc->transform.localScale(), Vec3(0.9f)) << "the size a bought computer ends at";
    ASSERT_TRUE(tutorialPc->GetChild(0));
    EXPECT_FALSE(tutorialPc->GetChild(0)->activeSelf()) << "shown with the tutorial's computer";
}

// ---------------------------------------------------------------- desk

TEST(CafeScene, TheDeskHasThreePaySlotsAndAPileOfAtLeastSixPlaces) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    auto& customers = TheOne<CustomerManager>(cafe.world().scene(), "CustomerManager");
    ASSERT_EQ(customers.cashCollectPositions.size(), 3u);
    // The list of paying customers runs parallel to the list of pay slots, so adding a slot to the
    // scene means adding an entry to the other list as well.
    EXPECT_EQ(gm.cashCollectCustomers.size(), customers.cashCollectPositions.size());
    for (const auto& entry : gm.cashCollectCustomers) EXPECT_FALSE(entry) << "no one pays yet";
    // A set drops repeats, so it tells a slot listed twice from three real ones: three references
    // to two objects would leave a size of 2, though the list's own size still reads 3.
    std::set<GameObject*> distinct;
    for (GameObject* slot : Objects(customers.cashCollectPositions)) {
        ASSERT_TRUE(slot);
        distinct.insert(slot);
        const auto* pay = slot->GetComponent<CashCollectFromCustomer>();
        ASSERT_TRUE(pay) << slot->Path();
        EXPECT_FALSE(pay->isPositionOccupied) << slot->Path();
        // The spot's facing is the one a customer turns to there.
        EXPECT_LT(std::abs(slot->transform.up().y - 1), 1e-4f) << slot->Path() << " stands upright";
    }
    EXPECT_EQ(distinct.size(), 3u);

    ASSERT_TRUE(gm.cashJathhoParent);
    EXPECT_GE(gm.cashJathhoParent->childCount(), 6u);
    // Only the direct children are the places of the pile, so other objects put under this parent
    // would be counted as places and would have to start hidden.
    for (GameObject* place : gm.cashJathhoParent->children())
        EXPECT_FALSE(place->activeSelf()) << place->Path() << " is empty at first";

    GameObject* service = Board(cafe).tutorialCashCollider.get();
    ASSERT_TRUE(service);
    EXPECT_EQ(service->tag, "ComputerManagerTable") << "the desk is closed until the first-payment prompt";
    EXPECT_TRUE(service->GetComponent<BoxCollider>());
    ASSERT_TRUE(Board(cafe).tutorialCashRoundObject);
    EXPECT_TRUE(gm.moneyCollectPosition);
    ASSERT_TRUE(gm.cahierObject);
    EXPECT_FALSE(gm.cahierObject->activeSelf());
}

// ---------------------------------------------------------------- tutorial

TEST(CafeScene, TheGroundCashPaysExactlyForTheTutorialComputer) {
    CafeScene cafe;
    Tutorial& board = Board(cafe);
    ASSERT_TRUE(board.groundCash);
    const auto& pieces = board.groundCash->children();
    ASSERT_GE(pieces.size(), 20u);
    // Exactly the price: the score reaches 500 once and stays there, so the
    // tutorial-pad prompt, which waits for exactly 500, cannot be skipped.
    EXPECT_EQ(static_cast<int>(pieces.size()) * kGroundMoneyWorth, kTutorialPrice);
    for (GameObject* piece : pieces) {
        EXPECT_EQ(piece->tag, "GroundMoney") << piece->Path();
        EXPECT_TRUE(piece->GetComponent<Rigidbody>()) << piece->Path();
        const auto* box = piece->GetComponent<BoxCollider>();
        ASSERT_TRUE(box) << piece->Path();
        EXPECT_TRUE(box->enabled());
        // With a Rigidbody and a solid box the piece can rest on the ground; a trigger box would
        // not hold it up.
        EXPECT_FALSE(box->isTrigger()) << piece->Path() << " lies on the floor";
    }
}

TEST(CafeScene, TheTutorialBoardHasItsTextsPointerAndArrow) {
    CafeScene cafe;
    Tutorial& board = Board(cafe);
    // Compares addresses, so the board must be a component of the very object that carries the
    // CharacterController, not of a child or a twin.
    EXPECT_EQ(&board.gameObject(), &TheOne<CharacterController>(cafe.world().scene(), "player").gameObject())
        << "the board sits on the player";
    // The array holds pointers to the references, so the board's own members are examined one
    // after the other without copying them. The set afterwards makes sure that no two of the six
    // steps show the same text object.
    const Ref<GameObject>* texts[] = {&board.tutorialText1, &board.tutorialText2, &board.tutorialText3,
                                      &board.tutorialText4, &board.tutorialText5, &board.tutorialText6};
    std::set<GameObject*> distinct;
    for (const auto* t : texts) {
        ASSERT_TRUE(*t);
        distinct.insert(t->get());
        EXPECT_FALSE((*t)->activeSelf()) << (*t)->Path();
        EXPECT_TRUE(OnCanvas(*t->get())) << (*t)->Path();
        // The words may sit on the text object or on a child of it. The object is hidden at this
        // point, so the search is told to include inactive ones.
        EXPECT_TRUE((*t)->GetComponentInChildren<TextLabel>(true)) << (*t)->Path() << " has words";
    }
    EXPECT_EQ(distinct.size(), 6u);
    ASSERT_TRUE(board.tutorialArrow);
    EXPECT_FALSE(board.tutorialArrow->activeSelf());

    ASSERT_TRUE(board.directionArrow);
    const auto* arrow = board.directionArrow->GetComponent<ArrowLookAt>();
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->firstComputerTarget);
    EXPECT_TRUE(arrow->groundCashTarget);
    EXPECT_TRUE(arrow->cashierTarget);
    // Shown at its full size: a game restarted after the tutorial still
    // shows the arrow to the desk, and nothing would grow it then.
    EXPECT_EQ(board.directionArrow->transform.localScale(), Vec3(1));
    for (GameObject* o : {board.tutorialplus.get(), board.tutorialCashRoundObject.get()})
        EXPECT_LT(o->transform.localScale().x, 0.05f) << o->Path() << " pops in from nothing";
}

// ---------------------------------------------------------------- staff

TEST(CafeScene, ThreeHelpersWithDistinctNonZeroIdsWaitHiddenAtTheirPosts) {
    CafeScene cafe;
    auto& roster = TheOne<HelperManager>(cafe.world().scene(), "HelperManager");
    ASSERT_EQ(roster.helper.size(), 3u);
    // The set proves the ids differ: three helpers with ids 1, 2 and 2 would leave only two
    // entries, and the size check after the loop would fail.
    std::set<int> ids;
    for (GameObject* h : Objects(roster.helper)) {
        ASSERT_TRUE(h);
        EXPECT_FALSE(h->activeSelf()) << h->Path() << " until bought";
        const auto* helper = h->GetComponent<Helper>();
        ASSERT_TRUE(helper) << h->Path();
        EXPECT_NE(helper->helperID, 0) << h->Path() << ": 0 is the id of a customer no helper was sent to";
        ids.insert(helper->helperID);
        ASSERT_TRUE(helper->helperTrasformPosition) << h->Path();
        // The helper and its post are separate objects in the scene, so moving one without the
        // other shows up here.
        EXPECT_LT(Flat(helper->helperTrasformPosition->transform.position(), h->transform.position()), 0.05f)
            << h->Path() << " starts at its post";
        const auto* agent = h->GetComponent<NavMeshAgent>();
        ASSERT_TRUE(agent) << h->Path();
        // Every speed level (1.5, 2, 2.5) must be a step up.
        EXPECT_LT(agent->speed, 1.5f) << h->Path();
        EXPECT_TRUE(h->GetComponent<Animator>()) << h->Path();
        const auto* volume = h->GetComponent<CapsuleCollider>();
        ASSERT_TRUE(volume) << h->Path();
        EXPECT_TRUE(volume->isTrigger());
    }
    EXPECT_EQ(ids.size(), 3u);
}

// ---------------------------------------------------------------- customers

TEST(CafeScene, CustomerTemplatesCarryWhatTheJourneyUsesAtTheirChildren) {
    CafeScene cafe;
    auto& arrivals = TheOne<CustomerManager>(cafe.world().scene(), "CustomerManager");
    ASSERT_GE(arrivals.customers.size(), 2u);
    for (GameObject* c : Objects(arrivals.customers)) {
        ASSERT_TRUE(c);
        SCOPED_TRACE(c->Path());
        // Looking the name up and getting the same address back shows two things at once: the
        // object is a template, and no other template hides it behind the same name.
        EXPECT_EQ(cafe.world().scene().FindTemplate(c->name), c) << "a template";
        EXPECT_EQ(c->tag, "Customer");
        EXPECT_TRUE(c->GetComponent<CustomerNavmesh>());
        EXPECT_TRUE(c->GetComponent<NavMeshAgent>());
        EXPECT_TRUE(c->GetComponent<Animator>());
        const auto* volume = c->GetComponent<CapsuleCollider>();
        ASSERT_TRUE(volume);
        EXPECT_TRUE(volume->isTrigger());
        // The children are used by fixed index below, and most of those results are dereferenced
        // straight away. Six children make the indexes 0 to 5 valid, so this has to be an ASSERT
        // that comes before them.
        ASSERT_GE(c->childCount(), 6u);
        EXPECT_FALSE(c->GetChild(2)->activeSelf()) << "the cash bundle shows when the play time ends";
        EXPECT_FALSE(c->GetChild(3)->activeSelf()) << "the timer display";
        ASSERT_TRUE(c->GetChild(3)->GetChild(0));
        ASSERT_TRUE(c->GetChild(3)->GetChild(0)->GetChild(0));
        // The fill sits at child 3, then 0, then 0. The two levels above it are asserted first, so
        // a changed hierarchy gives a failed check here and not a crash.
        const auto* fill = c->GetChild(3)->GetChild(0)->GetChild(0)->GetComponent<Image>();
        ASSERT_TRUE(fill) << "the timer's fill image";
        EXPECT_LT(fill->fillAmount, 1.0f) << "it fills up from there";
        EXPECT_TRUE(c->GetChild(4)->GetComponent<SpriteRenderer>()) << "the status marker";
        EXPECT_FALSE(c->GetChild(5)->activeSelf()) << "the start prompt shows when seated";
    }
    ASSERT_TRUE(arrivals.parentObj);
    ASSERT_TRUE(arrivals.startCustomerPos);
    ASSERT_TRUE(arrivals.endCustomerPos);
    ASSERT_TRUE(arrivals.customerCashierTablePos);
    ASSERT_TRUE(arrivals.customerDestroyPos);
    // The exit volume encloses the exit spot, and a new customer does not
    // appear inside it.
    const Vec3 exitSpot = arrivals.customerDestroyPos->transform.position() + Vec3(0, 0.5f, 0);
    const Vec3 entrance = arrivals.startCustomerPos->transform.position() + Vec3(0, 0.5f, 0);
    // The results are joined with "or" over all exit volumes: one that holds the exit spot is
    // enough, but a single one that holds the entrance is already too many.
    bool enclosed = false, spawnsInside = false;
    for (GameObject* o : test::AllObjects(cafe.world().scene())) {
        if (o->tag != "CustomerDestroyPos") continue;
        enclosed = enclosed || BoxContains(*o, exitSpot);
        spawnsInside = spawnsInside || BoxContains(*o, entrance);
    }
    EXPECT_TRUE(enclosed);
    EXPECT_FALSE(spawnsInside);
    EXPECT_LT(std::abs(arrivals.endCustomerPos->transform.up().y - 1), 1e-4f) << "customers wait upright";
}

// ---------------------------------------------------------------- upgrade panel

TEST(CafeScene, UpgradeCardsFollowTheCardLayoutAndTheirButtonsBuy) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    struct CardCase {
        const char* what;
        GameObject* card;
        const char* operation;
    };
    // Filling this table only copies pointers, so an unset card does no harm yet; the loop asserts
    // each one before it is used.
    const CardCase cards[] = {{"cashier", gm.cashierUpgrade.get(), "BuyCashier"},
                              {"helper", gm.helperUpgrade.get(), "BuyHelper"},
                              {"helper speed", gm.helperSpeedUpgrade.get(), "BuyAssistanceSpeed"}};
    for (const CardCase& c : cards) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.card);
        EXPECT_TRUE(OnCanvas(*c.card));
        ASSERT_TRUE(c.card->parent());
        EXPECT_TRUE(c.card->parent()->GetComponent<Image>()) << "the frame";
        ASSERT_TRUE(c.card->GetChild(0) && c.card->GetChild(0)->GetChild(0));
        EXPECT_TRUE(c.card->GetChild(0)->GetChild(0)->GetComponent<Image>()) << "the icon";
        // The layout goes by index: the icon at 0/0, the buy button at 2, and under the button the
        // price pieces at 0 to 2 and the sold-out marker at 3. Reordering children in the scene
        // breaks it even when the names stay the same.
        GameObject* buy = c.card->GetChild(2);
        ASSERT_TRUE(buy);
        EXPECT_TRUE(buy->GetComponent<Image>());
        const auto* button = buy->GetComponent<Button>();
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->interactable) << "for sale at first";
        ASSERT_GE(buy->childCount(), 4u);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(buy->GetChild(k)->activeSelf()) << "price piece " << k;
        EXPECT_FALSE(buy->GetChild(3)->activeSelf()) << "the sold-out marker";
        if (OperationExists("HelperManager", c.operation)) {
            // Exactly one call: with two, a single press would run both. The size is also what
            // makes the index 0 below valid.
            ASSERT_EQ(button->onClick.size(), 1u);
            EXPECT_EQ(button->onClick[0].operation->name, c.operation);
            ASSERT_TRUE(button->onClick[0].target);
            EXPECT_TRUE(button->onClick[0].target->GetComponent<HelperManager>()) << "bought at the staff";
            // std::get throws when the variant holds another type, so the type is asserted first.
            // A price written in the scene as text or as a fraction would stop the test here.
            ASSERT_TRUE(std::holds_alternative<int>(button->onClick[0].argument));
            const int price = std::get<int>(button->onClick[0].argument);
            EXPECT_GT(price, 0);
            EXPECT_EQ(price % 10, 0);
        }
    }
    // Child 3 is asked of the helper card alone, as the other two cards have no such counter
    // checked. It holds the number at 0 and the marker at 1.
    GameObject* counter = gm.helperUpgrade->GetChild(3);
    ASSERT_TRUE(counter);
    ASSERT_TRUE(counter->GetChild(0) && counter->GetChild(1));
    EXPECT_TRUE(counter->GetChild(0)->GetComponent<TextLabel>()) << "the helper count";
    EXPECT_FALSE(counter->GetChild(1)->activeSelf()) << "the full marker";

    ASSERT_TRUE(gm.speedUpgradeText && gm.speedIncreasePrice && gm.trueSpeedUpgradeImage);
    // These two members refer to components, not objects, so the object is taken from them first.
    // Being under the speed card shows they are not the texts of a different card.
    EXPECT_TRUE(Under(gm.speedUpgradeText->gameObject(), *gm.helperSpeedUpgrade.get()));
    EXPECT_TRUE(Under(gm.speedIncreasePrice->gameObject(), *gm.helperSpeedUpgrade.get()));
    EXPECT_FALSE(gm.trueSpeedUpgradeImage->activeSelf());
    // The speed card as a bought helper leaves it: level "0", next price "500".
    EXPECT_EQ(gm.speedUpgradeText->text, "0");
    EXPECT_EQ(gm.speedIncreasePrice->text, "500");
    EXPECT_EQ(gm.buySprite.name, "buy");
    EXPECT_EQ(gm.UnBuySprite.name, "unbuy");

    ASSERT_TRUE(gm.upgradePanel && gm.staffMiniPanel && gm.upgradeMiniPanel && gm.staffButton && gm.upgradeButton);
    EXPECT_FALSE(gm.upgradePanel->activeSelf());
    // The nesting is checked link by link: the cards under their mini panels, and the mini panels
    // under the upgrade panel. Hiding the upgrade panel therefore covers all three cards.
    EXPECT_TRUE(Under(*gm.staffMiniPanel.get(), *gm.upgradePanel.get()));
    EXPECT_TRUE(Under(*gm.upgradeMiniPanel.get(), *gm.upgradePanel.get()));
    EXPECT_TRUE(Under(*gm.cashierUpgrade.get(), *gm.staffMiniPanel.get()));
    EXPECT_TRUE(Under(*gm.helperUpgrade.get(), *gm.staffMiniPanel.get()));
    EXPECT_TRUE(Under(*gm.helperSpeedUpgrade.get(), *gm.upgradeMiniPanel.get()));
    EXPECT_TRUE(gm.staffButton->GetComponent<Image>());
    EXPECT_TRUE(gm.upgradeButton->GetComponent<Image>());
    const std::pair<GameObject*, const char*> tabs[] = {{gm.staffButton.get(), "MiniStaffButtonClick"},
                                                        {gm.upgradeButton.get(), "MiniUpgradeButtonClick"}};
    for (const auto& [tab, operation] : tabs) {
        // Without the operation in the registry the scene cannot bind the tab to it, so the tab is
        // skipped and not counted as a failure.
        if (!OperationExists("GameManager", operation)) continue;
        const auto* button = tab->GetComponent<Button>();
        ASSERT_TRUE(button) << operation;
        ASSERT_EQ(button->onClick.size(), 1u) << operation;
        EXPECT_EQ(button->onClick[0].operation->name, operation);
    }
    if (OperationExists("GameManager", "CloseUpgradePanel")) {
        // Unlike the tabs, the close button has no member that refers to it, so the whole scene is
        // searched. It may sit at any depth under the panel, and other calls on the same button do
        // not matter.
        bool closes = false;
        for (GameObject* o : test::AllObjects(cafe.world().scene()))
            if (const auto* b = o->GetComponent<Button>(); b && Under(*o, *gm.upgradePanel.get()))
                for (const ButtonCall& call : b->onClick) closes = closes || call.operation->name == "CloseUpgradePanel";
        EXPECT_TRUE(closes) << "the panel has a close button";
    }
}

// ---------------------------------------------------------------- a new game

TEST(CafeScene, ANewGameShowsOnlyWhatTheGameOffersAtFirst) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    Tutorial& board = Board(cafe);
    // No frame has run, so these are the states the scene has right after loading. activeSelf is
    // the object's own flag: an entry marked false must itself be off, and being under a hidden
    // parent would not satisfy it.
    std::vector<std::pair<GameObject*, bool>> expected = {
        {gm.movableWallStatic.get(), true},  {board.groundCash.get(), true},    {board.directionArrow.get(), true},
        {gm.UpgradeArea.get(), false},       {gm.cahierObject.get(), false},    {gm.upgradePanel.get(), false},
        {board.tutorialPc.get(), false},     {board.tutorialplus.get(), false}, {board.tutorialArrow.get(), false},
    };
    for (GameObject* pad : Objects(gm.plusComputerObject)) expected.push_back({pad, false});
    for (GameObject* pad : Objects(gm.plusLandObject)) expected.push_back({pad, false});
    for (GameObject* piece : Objects(gm.LandObject)) expected.push_back({piece, false});
    for (const auto& [object, shown] : expected) {
        ASSERT_TRUE(object);
        EXPECT_EQ(object->activeSelf(), shown) << object->Path();
    }
    EXPECT_LT(gm.UpgradeArea->transform.localScale().x, 0.05f) << "it pops in";
}

// ---------------------------------------------------------------- player and camera

TEST(CafeScene, ThePlayerMeetsZonesOnlyThroughItsTriggerBox) {
    CafeScene cafe;
    auto& mover = TheOne<CharacterController>(cafe.world().scene(), "player");
    GameObject& player = mover.gameObject();
    EXPECT_EQ(player.tag, "Player");
    EXPECT_FALSE(mover.triggerContacts) << "otherwise every zone would see the player twice";
    const auto* volume = player.GetComponent<BoxCollider>();
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_TRUE(player.GetComponent<Animator>());
    EXPECT_TRUE(player.GetComponent<NavMeshAgent>());
    EXPECT_TRUE(player.GetComponent<Tutorial>());
    // The class is named as a string and asked for only if it is registered, so the test also
    // builds and passes without it.
    if (Registry::Global().Find("Controller_Player")) {
        EXPECT_TRUE(HasComponentNamed(player, "Controller_Player"));
    }
}

// Where the player shows on the screen, as a fraction of its width and height
// from the bottom-left corner.
Vec2 OnScreen(const Camera& camera, const Vec2& screen, const Vec3& p) {
    // The depth in z is dropped and the pixels become fractions, which makes the limits
    // independent of the screen size: pixel (960, 324) on a 1920 by 1080 screen gives (0.5, 0.3).
    const Vec3 s = camera.WorldToScreenPoint(p);
    return Vec2(s.x / screen.x, s.y / screen.y);
}

TEST(CafeScene, TheCameraLooksUpTheWorldsZAxisAndKeepsThePlayerALittleBelowTheMiddle) {
    // A returning player: no tutorial prompt takes the camera away.
    CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}});
    Camera* camera = Camera::main(cafe.world());
    ASSERT_TRUE(camera);
    GameObject& eye = camera->gameObject();
    EXPECT_EQ(eye.tag, "MainCamera");
    EXPECT_EQ(eye.parent(), nullptr) << "the prompts move it by its local position as if it were its world one";
    ASSERT_TRUE(eye.GetComponent<Camera_Follow>());
    // Movement follows the world's axes: a drag up the screen walks +z and a
    // drag right walks +x, so the screen's axes must be the world's.
    const Vec3 forward = eye.transform.forward(), right = eye.transform.right();
    // An ASSERT, because the framing checks further down make sense only for a camera that looks
    // down at the floor.
    ASSERT_LT(forward.y, 0);
    EXPECT_NEAR(forward.x, 0, 1e-4f) << "the camera turns sideways";
    EXPECT_GT(forward.z, 0) << "up the screen is world +z";
    // The forward checks alone would let a camera through that is rolled about its own view axis.
    // Its right vector matching +x rules that out.
    EXPECT_NEAR(glm::dot(right, Vec3(1, 0, 0)), 1, 1e-4f) << "right on the screen is world +x";

    const Vec2 screen = cafe.world().services().Get<Screen>().size();
    GameObject& player = TheOne<CharacterController>(cafe.world().scene(), "player").gameObject();
    const Vec3 start = player.transform.position();
    // Taken before a frame has run, so it is the offset set in the scene. The check after the walk
    // measures the camera against this value.
    const Vec3 offset = eye.transform.position() - start;
    // The captures are by reference and the position is read at the time of the call, so the
    // second call sees the player where the walk has left it.
    const auto expectFramed = [&](const char* when) {
        const Vec2 at = OnScreen(*camera, screen, player.transform.position());
        EXPECT_NEAR(at.x, 0.5f, 0.01f) << when;
        // Below the middle, so that more of the cafe ahead shows, yet well
        // clear of the bottom edge.
        EXPECT_LT(at.y, 0.47f) << when;
        EXPECT_GT(at.y, 0.3f) << when;
    };
    expectFramed("at the start");

    // One frame passes before the move so that start-up code still finds the player at its
    // starting place. Moved earlier, the player could give the camera a different offset to keep.
    cafe.world().RunFrames(1);
    // The move changes both floor axes, in opposite directions, so a camera that followed along
    // one axis only, or mixed the two up, would end in the wrong place.
    const Vec3 elsewhere = start + Vec3(3, 0, -2);
    player.transform.SetPosition(elsewhere);
    // The camera needs time to catch up; measured right after the move, it would still be on its
    // way and fail the 0.01 limit.
    cafe.world().RunFor(1.5);
    // It glides after the player at the offset it started at.
    EXPECT_LT(glm::distance(eye.transform.position(), elsewhere + offset), 0.01f);
    expectFramed("after a walk");
}

// The welcome board's post stands upright in the ground however the camera
// looks down on it; only the sign on top turns to face the camera.
// The drawn poses read the names the game's animation controllers use.
TEST(CafeScene, LimbsStrideWithTheBlendAndDoorsOpenWithTheDoorState) {
    CafeScene cafe;
    int limbs = 0, doors = 0;
    // Templates are walked together with the roots, because customers exist only as templates
    // before one arrives and AllObjects covers the roots alone. The vector serves as a stack, and
    // the order of visits has no effect on the result.
    std::vector<const GameObject*> open(cafe.world().scene().roots().begin(), cafe.world().scene().roots().end());
    open.insert(open.end(), cafe.world().scene().templates().begin(), cafe.world().scene().templates().end());
    while (!open.empty()) {
        const GameObject* o = open.back();
        open.pop_back();
        for (const WalkSwing* swing : o->GetComponents<WalkSwing>()) {
            EXPECT_EQ(swing->strideParameter, "Blend") << o->Path();
            ++limbs;
        }
        for (const DoorSwing* door : o->GetComponents<DoorSwing>()) {
            EXPECT_EQ(door->openState, "Door") << o->Path();
            ++doors;
        }
        for (const GameObject* c : o->children()) open.push_back(c);
    }
    // Without a swing or a door in the scene the loop would compare nothing, so the counts make
    // sure the names were really tested. For doors the number is exact: a third one means changing
    // it here.
    EXPECT_GT(limbs, 0);
    EXPECT_EQ(doors, 2);
}

TEST(CafeScene, TheWelcomeBoardsPostStandsUprightAndItsSignFacesTheCamera) {
    CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}});
    // The sign turns while frames run, so its facing is measured only after half a second of them.
    // The tutorial keys keep prompts from moving the camera meanwhile.
    cafe.world().RunFor(0.5);
    GameObject* board = nullptr;
    for (GameObject* o : test::AllObjects(cafe.world().scene()))
        if (o->name == "WelcomeBoard") board = o;
    ASSERT_NE(board, nullptr);
    GameObject* post = board->Find("Post");
    GameObject* sign = board->Find("Sign");
    ASSERT_TRUE(post && sign);
    // 0.9999 lets the post lean by less than one degree. The sign's limit of 0.999 below is a
    // little wider, at about 2.6 degrees.
    EXPECT_GT(glm::dot(post->transform.up(), Vec3(0, 1, 0)), 0.9999f) << "the post leans";
    Camera* camera = Camera::main(cafe.world());
    ASSERT_TRUE(camera);
    // The direction keeps its height part, so the sign has to tilt up to the camera as well as
    // turn towards it.
    const Vec3 toCamera = glm::normalize(camera->transform().position() - sign->transform.position());
    EXPECT_GT(glm::dot(sign->transform.forward(), toCamera), 0.999f) << "the sign turns to the camera";
    EXPECT_TRUE(board->Find("Sign/Words")) << "the words go with the sign";
}

TEST(CafeScene, TheInterfaceHoldsTheScoreTheCounterAndTheCoinsParent) {
    CafeScene cafe;
    GameManager& gm = Manager(cafe);
    ASSERT_TRUE(gm.score && gm.cashDestinationPos && gm.cash2DParent);
    EXPECT_TRUE(OnCanvas(gm.score->gameObject()));
    EXPECT_TRUE(OnCanvas(*gm.cashDestinationPos.get()));
    EXPECT_TRUE(OnCanvas(*gm.cash2DParent.get()));
    ASSERT_TRUE(gm.cash2D);
    EXPECT_TRUE(gm.cash2D->GetComponent<CoinCollector>());
    EXPECT_TRUE(gm.cash2D->GetComponent<Image>());
    ASSERT_TRUE(gm.particleBuyComputer);
    EXPECT_TRUE(gm.particleBuyComputer->GetComponent<ParticleBurst>());
    ASSERT_TRUE(gm.computerInstantiate);
    // Pointers to the manager's own references, so the loop tests the members themselves. A set
    // source is not enough: its clip must have a name too, which is a check of the scene's data
    // and not of the sound being playable.
    const Ref<AudioSource>* sounds[] = {&gm.coinCollectAudioSource,       &gm.CoinMoveTo2DAudioSource,
                                        &gm.buyLandAudioSource,           &gm.buyComputerAudioSource,
                                        &gm.upgardeAndCashierAudioSource, &gm.startTimerAudioSource,
                                        &gm.BuyPositionAudioSource,       &gm.upgradeAudioSource};
    for (const auto* s : sounds) {
        ASSERT_TRUE(*s);
        EXPECT_FALSE((*s)->clip.name.empty()) << (*s)->gameObject().Path();
    }
    // The returned references are dropped on purpose: the calls are the checks. A duplicate marks
    // the test as failed and the next call still runs, while a missing component throws and ends
    // the test there.
    TheOne<Analytics_Init>(cafe.world().scene(), "Analytics_Init");
    TheOne<Light>(cafe.world().scene(), "Light");
    TheOne<Camera_Follow>(cafe.world().scene(), "Camera_Follow");
}
