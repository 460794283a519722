/*
 * Takes a snapshot from a few saved values and one depth-first walk of the scene, keeping no state
 * between calls.
 */
#include "app/progress/CafeView.h"

#include <algorithm>

#include "customers/ComputerManagement.h"
#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "state/SaveKeys.h"

namespace lc {

namespace {

constexpr std::size_t kCashBundle = 2;  // a customer's child shown while it carries its payment

// Children are listed after the visit, so ones the visitor adds to this object are walked too.
void Visit(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (GameObject* c : o.children()) Visit(*c, visit);
}

}  // namespace

void CafeView::EachObject(World& world, const std::function<void(GameObject&)>& visit) {
    for (GameObject* root : world.scene().roots()) Visit(*root, visit);
}

CafeView CafeView::Read(World& world) {
    CafeView v;
    PrefStore& store = world.services().Get<PrefStore>();
    v.score = store.GetInt(keys::Score);
    // The speed levels are stored as 2, 3 and 4 for the first, second and third.
    const int speedLevels = std::max(0, store.GetInt(keys::HelperSpeed) - 1);
    // A HelperSpeed of 3 adds two levels; 0 adds none, because the level count is held at 0
    // instead of -1.
    v.purchases = store.GetInt(keys::Tutorial) + store.GetInt(keys::ComputerCount) + store.GetInt(keys::LandCount) +
                  store.GetInt(keys::AutoCashier) + store.GetInt(keys::HelperCount) + speedLevels;
    EachObject(world, [&v](GameObject& o) {
        // This skips only the object itself; the walk still goes on to its children, which are
        // tested in turn.
        if (o.isTemplate() || !o.activeInHierarchy()) return;
        if (o.CompareTag("Customer")) {
            ++v.customers;
            // The count is tested first so that the index stays in range. The customer is already
            // known to be active, so the bundle's own flag is enough.
            if (o.childCount() > kCashBundle && o.children()[kCashBundle]->activeSelf()) ++v.waitingToPay;
        }
        if (const auto* seats = o.GetComponent<ComputerManagement>())
            v.seatsBusy += static_cast<int>(std::count(seats->ReservedComputer.begin(), seats->ReservedComputer.end(), true));
    });
    return v;
}

}  // namespace lc
