/*
 * Loads a small scene from JSON text and follows its components through loading, the first frame
 * and destruction. Object paths in the text have to become references on the board and the arrow,
 * and customer templates have to pass their flags on to copies. Two probe components record what
 * Tutorial::instance holds when their own Start runs, which shows the start order within a single
 * frame. At the end the static slots have to be empty once their objects are destroyed. The steps
 * share one world, so their order matters.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "customers/AssignCustomerNavmesh.h"
#include "customers/CustomerNavmesh.h"
#include "platform/loop/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "state/StartOrder.h"
#include "tutorial/ArrowLookAt.h"
#include "tutorial/Tutorial.h"

using namespace lc;

namespace {

// The board, the arrow, a seat spot and a customer template, as the cafe
// scene gives them.
const char* kScene = R"({
  "objects": [
    {"name": "Cafe", "children": [
      {"name": "Computers", "children": [{"name": "Computer"}]},
      {"name": "SeatSpot", "components": [{"type": "AssignCustomerNavmesh"}]},
      {"name": "Desk", "children": [{"name": "Collider"}, {"name": "Ring"}]},
      {"name": "GroundCash"},
      {"name": "TutorialPc"}, {"name": "TutorialPlus"}, {"name": "SecondPlus"}]},
    {"name": "Canvas", "children": [
      {"name": "Text1"}, {"name": "Text2"}, {"name": "Text3"},
      {"name": "Text4"}, {"name": "Text5"}, {"name": "Text6"}, {"name": "Pointer"}]},
    {"name": "Player", "components": [{"type": "Tutorial",
      "tutorialPc": "Cafe/TutorialPc", "tutorialplus": "Cafe/TutorialPlus", "secondPlus": "Cafe/SecondPlus",
      "groundCash": "Cafe/GroundCash", "computerParent": "Cafe/Computers", "tutorialArrow": "Canvas/Pointer",
      "tutorialCashCollider": "Cafe/Desk/Collider", "tutorialCashRoundObject": "Cafe/Desk/Ring",
      "directionArrow": "Player/Arrow",
      "tutorialText1": "Canvas/Text1", "tutorialText2": "Canvas/Text2", "tutorialText3": "Canvas/Text3",
      "tutorialText4": "Canvas/Text4", "tutorialText5": "Canvas/Text5", "tutorialText6": "Canvas/Text6"}],
     "children": [{"name": "Arrow", "components": [{"type": "ArrowLookAt",
       "firstComputerTarget": "Cafe/Computers/Computer", "groundCashTarget": "Cafe/GroundCash",
       "cashierTarget": "Cafe/Desk"}]}]}],
  "templates": [
    {"name": "Girl", "tag": "Customer", "components": [{"type": "CustomerNavmesh", "boy": false, "girl": true}]},
    {"name": "Boy", "tag": "Customer", "components": [{"type": "CustomerNavmesh", "boy": true}]}]
})";

// A component that starts with the default order, after the managers.
struct LaterStarter : Component {
    Tutorial* seen = nullptr;
    // Copies the slot at the moment of Start; reading it only after the frame would show the board
    // to both probes and hide the order.
    void Start() override { seen = Tutorial::instance; }
};
// One that starts with the seats, before the board.
struct SeatsStarter : Component {
    static constexpr int kStartOrder = start_order::kComputerManagement;
    Tutorial* seen = nullptr;
    void Start() override { seen = Tutorial::instance; }
};

}  // namespace

TEST(SceneDataModels, SceneFieldsArriveAndTheBoardRegistersAtItsStartOrder) {
    World world;
    LoadSceneText(world, kScene, "board.json");
    Scene& scene = world.scene();
    auto* board = scene.Find("Player")->GetComponent<Tutorial>();
    auto* arrow = scene.Find("Player/Arrow")->GetComponent<ArrowLookAt>();
    // Stops the test if a component is missing, since the lines below dereference board and arrow.
    ASSERT_TRUE(board && arrow && scene.Find("Cafe/SeatSpot")->GetComponent<AssignCustomerNavmesh>());

    // Pairs the address of each reference field with the path kScene gives it, so one loop can
    // compare them. The board's Player/Arrow is named in the text before that child is listed, so
    // a path may point forward to an object that comes later.
    const std::pair<Ref<GameObject>*, const char*> boardFields[] = {
        {&board->tutorialPc, "Cafe/TutorialPc"},
        {&board->tutorialplus, "Cafe/TutorialPlus"},
        {&board->secondPlus, "Cafe/SecondPlus"},
        {&board->groundCash, "Cafe/GroundCash"},
        {&board->computerParent, "Cafe/Computers"},
        {&board->tutorialArrow, "Canvas/Pointer"},
        {&board->tutorialCashCollider, "Cafe/Desk/Collider"},
        {&board->tutorialCashRoundObject, "Cafe/Desk/Ring"},
        {&board->directionArrow, "Player/Arrow"},
        {&board->tutorialText1, "Canvas/Text1"},
        {&board->tutorialText2, "Canvas/Text2"},
        {&board->tutorialText3, "Canvas/Text3"},
        {&board->tutorialText4, "Canvas/Text4"},
        {&board->tutorialText5, "Canvas/Text5"},
        {&board->tutorialText6, "Canvas/Text6"},
        {&arrow->firstComputerTarget, "Cafe/Computers/Computer"},
        {&arrow->groundCashTarget, "Cafe/GroundCash"},
        {&arrow->cashierTarget, "Cafe/Desk"},
    };
    for (const auto& [field, path] : boardFields) EXPECT_EQ(field->get(), scene.Find(path)) << path;
    // kScene sets none of these, so they show the values a fresh component starts with.
    EXPECT_FALSE(board->buyPC || board->isGroundCashDirection || board->isComputerDirection ||
                 board->isCashierDirection);
    EXPECT_EQ(board->temp, Vec3(0.0f));

    // Copies of the customer templates carry their look.
    for (const auto& [name, boy, girl] : {std::tuple{"Girl", false, true}, std::tuple{"Boy", true, false}}) {
        // Boy leaves out the girl field in kScene, so the false expected there is the component's
        // default, while Girl spells out both.
        auto* customer = scene.Instantiate(*scene.FindTemplate(name)).GetComponent<CustomerNavmesh>();
        ASSERT_NE(customer, nullptr) << name;
        EXPECT_EQ(customer->boy, boy) << name;
        EXPECT_EQ(customer->girl, girl) << name;
    }

    auto& seats = scene.CreateObject("Seats").AddComponent<SeatsStarter>();
    auto& later = scene.CreateObject("Later").AddComponent<LaterStarter>();
    // Loading the board and adding the probes has not run their Start, so the slot is still empty.
    EXPECT_EQ(Tutorial::instance, nullptr) << "not before its first frame";
    // One frame runs all three Starts, in the order seats probe, board, later probe.
    world.RunFrames(1);
    EXPECT_EQ(seats.seen, nullptr) << "the seats start before the board";
    EXPECT_EQ(later.seen, board) << "everything after the managers finds the board in the same frame";

    // Both slots empty out with the object that holds them.
    GameObject& customer = scene.Instantiate(*scene.FindTemplate("Boy"));
    // Fills the slot by hand, so the check below does not depend on what else would set it.
    CustomerNavmesh::instance = customer.GetComponent<CustomerNavmesh>();
    scene.Destroy(customer);
    scene.Destroy(*scene.Find("Player"));
    // The slots are read after a full frame, so the test does not ask for them to be empty right
    // when Destroy returns.
    world.RunFrames(1);
    EXPECT_EQ(Tutorial::instance, nullptr);
    EXPECT_EQ(CustomerNavmesh::instance, nullptr);
}
