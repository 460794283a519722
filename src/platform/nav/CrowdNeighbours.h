#pragma once
// Who is near a walker: the few nearest agents of its crowd within its
// query range and on its level, nearest first, standing ones included (they
// are in the way like anyone). A cafe's crowd is a few dozen agents, so each
// walker simply looks at all of them, in slot order, which also keeps the
// choice the same from run to run.
// Only the navigation code includes this header.
#include <DetourCrowd.h>

namespace lc {

class CrowdNeighbours {
public:
    // Fills `agents[self].neis` from the active agents among `agents[0..count)`.
    static void Find(int self, dtCrowdAgent* const* agents, int count);
};

}  // namespace lc
