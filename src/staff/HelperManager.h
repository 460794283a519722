#pragma once
// The cafe's helpers, in the order they are bought. They stand in the scene
// from the start, hidden until bought, and all walk at the one speed the
// speed upgrades set.
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "platform/sceneio/Registry.h"
#include "startup/StartOrder.h"

namespace lc {

class HelperManager : public Component {
public:
    static constexpr int kStartOrder = start_order::kHelperManager;
    static void Describe(Fields<HelperManager>& f);

    std::vector<Ref<GameObject>> helper;
    static InstanceSlot<HelperManager> instance;

    HelperManager() = default;
    HelperManager(const HelperManager&) = default;
    ~HelperManager() override;

    void Start() override;

    // Puts helper `index` (0-based, in purchase order) to work.
    void ShowHelper(int index);
    // Every helper, at work or still hidden, so one bought later walks at
    // the level already paid for.
    void SetWalkingSpeed(float speed);

private:
    // The seat looked at first when helpers are next sent out.
    [[maybe_unused]] int x = 0;
};

}  // namespace lc
