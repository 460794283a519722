#pragma once
// The cafe's staff: the helpers, in the order they are bought, and the
// upgrade panel's staff purchases. The helpers stand in the scene from the
// start, hidden until bought, and all walk at the one speed the speed
// upgrades set.
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "state/StaffRoster.h"
#include "state/StartOrder.h"

namespace lc {

template <class T>
class Fields;

class Helper;

class HelperManager : public StaffRoster {
public:
    static constexpr int kStartOrder = start_order::kHelperManager;
    static void Describe(Fields<HelperManager>& f);

    std::vector<Ref<GameObject>> helper;
    static InstanceSlot<HelperManager> instance;

    HelperManager() = default;
    HelperManager(const HelperManager&) = default;
    ~HelperManager() override;

    void Start() override;
    void Update() override;

    // Sends free helpers to customers who sit waiting for their play time:
    // the seat after the one served last is looked at first, otherwise the
    // waiting seats from the lowest up, and helpers go in list order.
    void HelperAssign();
    // The seat looked at first in the next matching.
    int seatCursor() const { return x; }

    // The upgrade panel's buy buttons. A purchase the score cannot pay does
    // nothing; the price is the one the button passes (the speed card asks
    // 800 and 1000 for its second and third levels whatever it passes).
    void BuyCashier(int price);
    void BuyHelper(int price);
    void BuyAssistanceSpeed(int price);

    int HelperPlaces() const override { return static_cast<int>(helper.size()); }
    void ShowHelper(int index) override;
    void SetWalkingSpeed(float speed) override;

private:
    // A seat whose customer sits ready and has nobody on the way yet.
    bool SeatWaiting(int seat) const;
    // The first shown helper that is not busy, in list order.
    Helper* FirstFreeHelper() const;
    void Send(Helper& h, int seat);
    // The seat after `seat`, back to 0 past the last seat spot.
    int SeatAfter(int seat) const;

    // The seat looked at first when helpers are next sent out.
    int x = 0;
};

}  // namespace lc
