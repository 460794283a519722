/*
 * Publishes the staff manager while it lives and carries out two orders on the list of helper
 * objects: showing one by its place and giving them all one walking speed. Empty entries in the
 * list are passed over.
 */
#include "staff/HelperManager.h"

#include "platform/sceneio/Registry.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"

namespace lc {

InstanceSlot<HelperManager> HelperManager::instance;

void HelperManager::Describe(Fields<HelperManager>& f) {
    f.field("helper", &HelperManager::helper);
    f.operation("BuyCashier", &HelperManager::BuyCashier);
    f.operation("BuyHelper", &HelperManager::BuyHelper);
    f.operation("BuyAssistanceSpeed", &HelperManager::BuyAssistanceSpeed);
}
LC_REGISTER_COMPONENT(HelperManager)

HelperManager::~HelperManager() {
    // Cleared only while it still names this object, so a manager that started later keeps its
    // place.
    if (instance == this) instance = nullptr;
}

void HelperManager::Start() {
    instance = this;
    current = this;
}

// The index counts from 0 and BuyHelper passes the number already hired: with 1 hired, entry 1,
// the second helper, appears. An index outside the list shows nobody.
void HelperManager::ShowHelper(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= helper.size()) return;
    if (GameObject* h = helper[static_cast<std::size_t>(index)].get()) h->SetActive(true);
}

void HelperManager::SetWalkingSpeed(float speed) {
    // Read from the object, not from Helper::agent: a hidden helper has not
    // started yet and has not fetched its agent.
    for (const Ref<GameObject>& h : helper)
        if (GameObject* o = h.get())
            if (auto* agent = o->GetComponent<NavMeshAgent>()) agent->speed = speed;
}

}  // namespace lc
