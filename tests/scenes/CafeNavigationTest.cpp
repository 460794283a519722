// Getting around the cafe: customers find their way from the entrance to
// every place the game sends them, and the player walks onto every pad and
// into every zone, each of which sees the player once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CafeScene.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "state/SaveKeys.h"
#include "state/GameManager.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::CafeScene;
using test::TheOne;

namespace {

// Walks its agent to one place, as customers do: the destination is set
// every frame.
struct PlaceSeeker : Component {
    Vec3 target{0.0f};
    NavMeshAgent* agent = nullptr;
    void Update() override { agent->SetDestination(target); }
};

struct Seeker {
    std::string what;
    Vec3 target;
    GameObject* walker;
};

// A walker without a body per place, so that they do not queue for one
// another: only the floor, the walls and the furniture are tested.
std::vector<Seeker> SendFromTheEntrance(CafeScene& cafe, const std::vector<std::pair<std::string, GameObject*>>& places) {
    const Vec3 entrance = CustomerManager::instance->startCustomerPos->transform.position();
    std::vector<Seeker> out;
    for (const auto& [what, place] : places) {
        GameObject& o = cafe.world().scene().CreateObject("Seeker " + what);
        o.transform.SetPosition(entrance);
        auto& agent = o.AddComponent<NavMeshAgent>();
        agent.speed = 5;
        agent.acceleration = 20;
        agent.radius = 0;
        agent.height = 0;
        agent.stoppingDistance = 0.1f;
        auto& seeker = o.AddComponent<PlaceSeeker>();
        seeker.agent = &agent;
        seeker.target = place->transform.position();
        out.push_back({what, seeker.target, &o});
    }
    return out;
}

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Moves the player's character controller straight at each target in
// turn, at walking pace, and goes on to the next one when there or stuck
// against something solid.
struct Stroll : Component {
    std::vector<Vec3> targets;
    std::size_t next = 0;
    float stuckFor = 0;
    void FixedUpdate() override {
        if (next >= targets.size()) return;
        auto* mover = gameObject().GetComponent<CharacterController>();
        const Vec3 at = transform().position();
        Vec3 to = targets[next] - at;
        to.y = 0;
        const float step = 5.0f * Time::fixedDeltaTime();
        if (glm::length(to) <= step) {
            mover->Move(to);
            ++next;
            stuckFor = 0;
            return;
        }
        mover->Move(glm::normalize(to) * step);
        stuckFor = glm::distance(transform().position(), at) < step * 0.2f ? stuckFor + Time::fixedDeltaTime() : 0;
        if (stuckFor > 0.5f) {
            ++next;
            stuckFor = 0;
        }
    }
};

// Counts the contacts that begin with the player's volume, by tag.
struct ContactCounter : Component {
    std::map<std::string, int> entered;
    std::vector<GameObject*> touched;
    void OnTriggerEnter(Collider& other) override {
        ++entered[other.gameObject().tag];
        touched.push_back(&other.gameObject());
    }
};

}  // namespace

TEST(CafeNavigation, CustomersReachEverySeatOfAreaOneTheDeskAndTheExitButNotPastTheWall) {
    CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}, {keys::ComputerCount, 4}});
    cafe.world().RunFrames(1);
    // The tutorial's computer stands from the end of the tutorial on.
    Tutorial::instance->tutorialPc->SetActive(true);
    auto& seats = *ComputerManagement::instance;
    std::vector<std::pair<std::string, GameObject*>> places;
    for (int i = 0; i <= 4; ++i) places.push_back({"seat " + std::to_string(i), seats.PcPos.at(i).get()});
    for (int j = 0; j < 3; ++j)
        places.push_back({"pay slot " + std::to_string(j), CustomerManager::instance->cashCollectPositions.at(j).get()});
    places.push_back({"the waiting spot", CustomerManager::instance->endCustomerPos.get()});
    places.push_back({"the exit", CustomerManager::instance->customerDestroyPos.get()});
    std::vector<Seeker> seekers = SendFromTheEntrance(cafe, places);
    const std::vector<Seeker> beyond = SendFromTheEntrance(cafe, {{"seat 5", seats.PcPos.at(5).get()}});
    cafe.world().RunFor(14.0);
    for (const Seeker& s : seekers)
        EXPECT_LT(Flat(s.walker->transform.position(), s.target), 0.35f) << s.what;
    EXPECT_GT(Flat(beyond[0].walker->transform.position(), beyond[0].target), 1.5f)
        << "area two is closed until the land is bought";
}

TEST(CafeNavigation, OnceAllLandIsBoughtCustomersReachEverySeat) {
    CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}, {keys::ComputerCount, 10}, {keys::LandCount, 2}});
    cafe.world().RunFrames(1);
    Tutorial::instance->tutorialPc->SetActive(true);
    auto& seats = *ComputerManagement::instance;
    std::vector<std::pair<std::string, GameObject*>> places;
    for (std::size_t i = 0; i < seats.PcPos.size(); ++i)
        places.push_back({"seat " + std::to_string(i), seats.PcPos[i].get()});
    std::vector<Seeker> seekers = SendFromTheEntrance(cafe, places);
    cafe.world().RunFor(16.0);
    for (const Seeker& s : seekers)
        EXPECT_LT(Flat(s.walker->transform.position(), s.target), 0.35f) << s.what;
}

TEST(CafeNavigation, ThePlayerWalksOntoEveryPadAndIntoEveryZoneAndEachSeesItOnce) {
    CafeScene cafe;
    cafe.world().RunFrames(1);
    GameManager& gm = *GameManager::instance;
    Tutorial& board = *Tutorial::instance;
    // Everything the game offers over time, shown at the size it is offered at.
    auto show = [](GameObject& o, float scale) {
        o.SetActive(true);
        o.transform.SetLocalScale(Vec3(scale));
    };
    show(*gm.UpgradeArea.get(), 1);
    show(*board.tutorialplus.get(), 0.3f);
    show(*gm.plusComputerObject.at(0).get(), 0.3f);
    show(*gm.plusLandObject.at(0).get(), 0.4f);
    board.tutorialCashCollider->GetComponent<BoxCollider>()->SetEnabled(true);

    GameObject& player = TheOne<CharacterController>(cafe.world().scene(), "player").gameObject();
    auto& counter = player.AddComponent<ContactCounter>();
    auto& stroll = player.AddComponent<Stroll>();
    auto at = [](const Ref<GameObject>& o) { return o->transform.position(); };
    stroll.targets = {at(gm.UpgradeArea),
                      at(board.tutorialplus),
                      at(gm.plusComputerObject[0]),
                      at(board.groundCash),
                      at(gm.plusLandObject[0]),
                      Vec3(-11.75f, 0, -2.5f),  // round the cash pile's table
                      at(board.tutorialCashCollider),
                      at(gm.cashJathhoParent)};
    cafe.world().RunFor(20.0);
    ASSERT_EQ(stroll.next, stroll.targets.size()) << "the stroll ended";
    for (const char* tag : {"Upgrade", "AddTutorialComputer", "AddComputer", "AddLand", "CashCollect",
                            "ComputerManagerExit", "ComputerManagerTable"})
        EXPECT_EQ(counter.entered[tag], 1) << tag;
    EXPECT_GE(counter.entered["GroundMoney"], 1);
    // The box rides just above the floor: standing still makes no contact.
    for (GameObject* o : counter.touched)
        EXPECT_EQ(o->GetComponent<NavSurface>(), nullptr) << o->Path() << " is floor";
}
