#pragma once
// The ring round a purchase pad fills as the pad is paid: empty at the full
// price, closed when the last of it drains in. It reads the price of the
// pad it lies on: the full price and what is still owed.
#include "platform/scene/Component.h"

namespace lc {

class PadProgressRing : public Component {
public:
    // The paid share of `full` when `remaining` is left, 0 to 1.
    static float PaidShare(int full, int remaining);

    void LateUpdate() override;
};

}  // namespace lc
