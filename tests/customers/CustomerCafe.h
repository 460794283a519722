#pragma once
// The real cafe in a headless World with a save of the test's choosing, and
// the few moves the customer tests make on it: let a customer in, run until
// something holds, serve a customer at the desk as the player's service does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "customers/CashCollectFromCustomer.h"
#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sceneio/SceneLoader.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace lc::test {

using Save = std::vector<std::pair<std::string_view, int>>;

// A cafe past its first-run stage whose prompts have run, so that a test
// sees customers without the tutorial's camera flights.
inline Save Served(Save extra = {}) {
    Save s = {{keys::Tutorial, 1}, {keys::FirstCustomerTutorial, 1}, {keys::CashierTutorial, 1},
              {keys::CashierDirection, 1}};
    for (auto& e : extra) s.push_back(e);
    return s;
}

class CustomerCafe {
public:
    enum class Chain { Running, Stopped };

    // With Chain::Stopped the arrival chain is ended before its first wait
    // is over (hiding the manager's object ends its routines; showing it
    // again does not bring them back), so only the test lets customers in.
    explicit CustomerCafe(const Save& saved, Chain chain = Chain::Stopped, const std::string& scene = "") {
        world.MakeCurrent();
        world.services().Get<LogService>().SetEcho(false);
        PrefStore& store = world.services().Get<PrefStore>();
        for (const auto& [key, value] : saved) store.SetInt(key, value);
        LoadSceneFile(world, scene.empty() ? std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json" : scene);
        world.RunFrames(1);
        if (chain == Chain::Stopped) {
            arrivals().gameObject().SetActive(false);
            arrivals().gameObject().SetActive(true);
        }
    }

    World world;

    CustomerManager& arrivals() { return *CustomerManager::instance; }
    ComputerManagement& seats() { return *ComputerManagement::instance; }
    GameManager& game() { return *GameManager::instance; }
    int Pref(std::string_view key) { return world.services().Get<PrefStore>().GetInt(key); }
    void SetPref(std::string_view key, int value) { world.services().Get<PrefStore>().SetInt(key, value); }

    // Every customer in the cafe now.
    std::vector<CustomerNavmesh*> Customers() {
        std::vector<CustomerNavmesh*> out;
        if (GameObject* parent = arrivals().parentObj.get())
            for (GameObject* c : parent->children())
                if (auto* n = c->GetComponent<CustomerNavmesh>(); n && !c->destroyPending()) out.push_back(n);
        return out;
    }

    // One attempt at the entrance, outside the arrival chain's rhythm; the
    // customer it created, which has not had its first frame yet.
    CustomerNavmesh* LetIn() {
        const std::size_t before = Count();
        arrivals().GenerateCustomer();
        if (Count() == before) return nullptr;
        return arrivals().parentObj->children().back()->GetComponent<CustomerNavmesh>();
    }
    std::size_t Count() { return arrivals().parentObj->childCount(); }

    // A customer let in and walked to its seat (not yet turned to its computer).
    Ref<CustomerNavmesh> LetInAndSeat() {
        Ref<CustomerNavmesh> c(LetIn());
        EXPECT_TRUE(c) << "turned away at the entrance";
        EXPECT_TRUE(RunUntil([&] { return c && c->customerCashierTable; }, 20)) << "never sat down";
        return c;
    }

    // Runs frames until `done` holds; false when `seconds` pass first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int f = 0; f < frames; ++f) {
            if (done()) return true;
            world.RunFrames(1);
        }
        return done();
    }

    // Takes a customer's cash at its pay slot as the player's desk service
    // does: count down, slot free, bundle gone, out, entry cleared.
    void TakeCash(CustomerNavmesh& c) {
        --arrivals().CustomerQueForCash;
        arrivals().PaySlot(c.CashWaitingId)->isPositionOccupied = false;
        if (GameObject* bundle = c.gameObject().GetChild(2)) world.scene().Destroy(*bundle);
        c.GetOut();
        game().cashCollectCustomers[static_cast<std::size_t>(c.CashWaitingId)] = nullptr;
    }

    double now() { return world.clock().time; }

    std::string Errors() {
        std::string out;
        for (const std::string& line : world.services().Get<LogService>().lines())
            if (line.rfind("error:", 0) == 0) out += line + "\n";
        return out;
    }
};

}  // namespace lc::test
