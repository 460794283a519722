#pragma once
// The seat manager: its children are the cafe's computers in seat order, and
// seat i is child i, seat spot PcPos[i] and flag ReservedComputer[i].
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "state/StartOrder.h"

namespace lc {

template <class T>
class Fields;

class ComputerManagement : public Component {
public:
    static constexpr int kStartOrder = start_order::kComputerManagement;
    static InstanceSlot<ComputerManagement> instance;
    static void Describe(Fields<ComputerManagement>& f);

    std::vector<Ref<GameObject>> PcPos;
    std::vector<bool> ReservedComputer;

    ComputerManagement() = default;
    ComputerManagement(const ComputerManagement&) = default;
    ~ComputerManagement() override;

    void Start() override;
    // Numbers every computer: child i gets ComId i + 1.
    void SetPcID();
    // One flag per computer; existing reservations keep their index.
    void SystemAvailability();
    void ReservePC();

    // The seats: only these write ReservedComputer. A seat has one holder
    // from its claim to its release.
    bool AnySeatFree() const;
    // The lowest free seat, now claimed; -1 when every seat is taken.
    int ClaimLowestFreeSeat();
    // Seat i goes to a customer straight from its last holder or from its
    // purchase, so no newcomer can take it in between.
    void HandOver(int seat);
    void ReleaseSeat(int seat);
};

}  // namespace lc
