/*
 * Keeps the cafe's seats numbered and reserved. Start publishes the manager, numbers the computers
 * and sizes the flags, and ReservePC repeats the last two steps. Claims, handovers and releases
 * then work on those flags by 0-based index, so a computer added later cannot be claimed until
 * ReservePC has run.
 */
#include "customers/ComputerManagement.h"

#include "platform/sceneio/Registry.h"

#include <algorithm>

#include "customers/Computer.h"
#include "platform/scene/GameObject.h"

namespace lc {

InstanceSlot<ComputerManagement> ComputerManagement::instance;

void ComputerManagement::Describe(Fields<ComputerManagement>& f) {
    f.field("PcPos", &ComputerManagement::PcPos);
    f.operation("ReservePC", &ComputerManagement::ReservePC);
}
LC_REGISTER_COMPONENT(ComputerManagement)

ComputerManagement::~ComputerManagement() {
    if (instance == this) instance = nullptr;
}

void ComputerManagement::Start() {
    instance = this;
    SetPcID();
    SystemAvailability();
}

void ComputerManagement::SetPcID() {
    const GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.childCount(); ++i)
        if (Computer* c = self.GetChild(i)->GetComponent<Computer>()) c->ComId = static_cast<int>(i) + 1;
}

void ComputerManagement::SystemAvailability() {
    // Builds the new list free by default and copies the old flags over: with three children,
    // {true, false} becomes {true, false, false}. Flags beyond the last child are dropped.
    std::vector<bool> flags(gameObject().childCount(), false);
    for (std::size_t i = 0; i < flags.size() && i < ReservedComputer.size(); ++i) flags[i] = ReservedComputer[i];
    ReservedComputer = std::move(flags);
}

void ComputerManagement::ReservePC() {
    SetPcID();
    SystemAvailability();
}

bool ComputerManagement::AnySeatFree() const {
    return std::find(ReservedComputer.begin(), ReservedComputer.end(), false) != ReservedComputer.end();
}

// Returns a 0-based index, one less than ComId: with {true, false, false} it claims and returns 1,
// the computer numbered 2.
int ComputerManagement::ClaimLowestFreeSeat() {
    for (std::size_t i = 0; i < ReservedComputer.size(); ++i) {
        if (ReservedComputer[i]) continue;
        ReservedComputer[i] = true;
        return static_cast<int>(i);
    }
    return -1;
}

void ComputerManagement::HandOver(int seat) {
    if (seat >= 0 && static_cast<std::size_t>(seat) < ReservedComputer.size())
        ReservedComputer[static_cast<std::size_t>(seat)] = true;
}

// An index outside the list, such as the -1 of a failed claim, is ignored.
void ComputerManagement::ReleaseSeat(int seat) {
    if (seat >= 0 && static_cast<std::size_t>(seat) < ReservedComputer.size())
        ReservedComputer[static_cast<std::size_t>(seat)] = false;
}

}  // namespace lc
