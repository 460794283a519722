#pragma once
// The helpers as the restore and the upgrade panel see them. It is declared
// down here so that the cafe's manager need not know the staff's classes,
// which sit above it; the helper roster is the one implementation.
#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"

namespace lc {

class StaffRoster : public Component {
public:
    static InstanceSlot<StaffRoster> current;

    ~StaffRoster() override;

    // How many helpers the scene holds, bought or not.
    virtual int HelperPlaces() const = 0;
    // Puts helper `index` (0-based, in purchase order) to work.
    virtual void ShowHelper(int index) = 0;
    // Every helper, at work or still hidden, so one bought later walks at
    // the level already paid for.
    virtual void SetWalkingSpeed(float speed) = 0;
};

}  // namespace lc
