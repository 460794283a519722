#pragma once
// The small cafe of scenes/economy.json, started from a given save, with the
// steps the economy tests take: putting the player somewhere, reading saved
// keys and labels, counting what the frames wrote, and customers on pay slots.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "customers/CashCollectFromCustomer.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "state/SaveKeys.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"
#include "state/GameManager.h"
#include "support/TestSupport.h"

namespace lc::test {

// A store that remembers every write, so a test can tell "saved the same
// value" from "saved nothing".
class RecordingStore final : public PrefStore {
public:
    int GetInt(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void Write(std::string_view key, int value) override {
        values_.insert_or_assign(std::string(key), value);
        writes.emplace_back(std::string(key), value);
    }
    std::vector<std::pair<std::string, int>> All() const override { return {values_.begin(), values_.end()}; }
    int WritesOf(std::string_view key) const {
        int n = 0;
        for (const auto& w : writes) n += w.first == key;
        return n;
    }

    std::vector<std::pair<std::string, int>> writes;

private:
    std::map<std::string, int, std::less<>> values_;
};

using SavedKeys = std::initializer_list<std::pair<std::string_view, int>>;

class EconomyCafe {
public:
    // The tutorial is over in every save here: the economy runs after it.
    explicit EconomyCafe(SavedKeys saved = {}) {
        auto owned = std::make_unique<RecordingStore>();
        store = owned.get();
        world.services().Set<PrefStore>(std::move(owned));
        Prefs::SetInt(keys::Tutorial, 1);
        for (const auto& [key, value] : saved) Prefs::SetInt(key, value);
        LoadSceneFile(world, Fixture("scenes/economy.json"));
        world.RunFrames(1);
        store->writes.clear();
    }

    GameObject& At(const std::string& path) {
        GameObject* o = world.scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Controller_Player& player() { return *At("Player").GetComponent<Controller_Player>(); }
    GameManager& gm() { return *At("GameManager").GetComponent<GameManager>(); }
    CustomerManager& arrivals() { return *At("CustomerManager").GetComponent<CustomerManager>(); }
    int Saved(std::string_view key) const { return store->GetInt(key); }
    std::string Label(const std::string& path) { return At(path).GetComponent<TextLabel>()->text; }
    std::string PriceLabel(const std::string& pad) { return At(pad).GetChild(0)->GetComponent<TextLabel>()->text; }
    bool Shown(const std::string& path) { return At(path).activeSelf(); }
    int Plays(const std::string& sound) { return At("Sounds/" + sound).GetComponent<AudioSource>()->playCount(); }
    std::size_t Pulses() { return world.services().Get<Haptics>().pulses().size(); }
    const std::vector<std::string>& LogLines() { return world.services().Get<LogService>().lines(); }
    std::size_t Children(const std::string& path) { return At(path).childCount(); }

    // The player stands there from the next physics step on.
    void PutPlayerAt(const std::string& path) { PutPlayerAt(At(path).transform.position()); }
    void PutPlayerAt(const Vec3& where) { At("Player").transform.SetPosition(where); }
    // A spot far from every zone and pad.
    void PutPlayerAway() { PutPlayerAt(Vec3(0, 0, -60)); }
    // Shows a pad at its offered size, as a completed purchase or the
    // tutorial would have.
    void OfferPad(const std::string& path, float scale = 0.3f) {
        At(path).SetActive(true);
        At(path).transform.SetLocalScale(Vec3(scale));
    }

    // A customer at pay slot `slot` (standing there once `reached`), paying
    // for a play time of `seconds`.
    CustomerNavmesh& CustomerOnSlot(int slot, int seconds, bool reached = true) {
        GameObject& c = world.scene().Instantiate(*world.scene().FindTemplate("Customer"), &At("Customers"));
        auto& customer = *c.GetComponent<CustomerNavmesh>();
        customer.pcTimer = seconds;
        customer.ReachCashTable = reached;
        customer.cashCollect = true;
        customer.CashWaitingId = slot;
        customer.customerDestroyPos = Ref<GameObject>(&At("Exit"));
        c.GetChild(2)->SetActive(true);
        gm().cashCollectCustomers[static_cast<std::size_t>(slot)] = Ref<GameObject>(&c);
        PaySlot(slot).isPositionOccupied = true;
        arrivals().CustomerQueForCash += 1;
        return customer;
    }
    CashCollectFromCustomer& PaySlot(int slot) {
        return *At("Desk/PaySlots/Slot" + std::to_string(slot)).GetComponent<CashCollectFromCustomer>();
    }

    World world;
    RecordingStore* store = nullptr;
};

}  // namespace lc::test
