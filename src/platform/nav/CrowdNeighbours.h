#pragma once
// Who is near a walker: the few nearest agents of its crowd within its
// query range and on its level, nearest first, standing ones included (they
// are in the way like anyone). A cafe's crowd is a few dozen agents, so each
// walker simply looks at all of them, in slot order, which also keeps the
// choice the same from run to run. It looks at them as they stood at the
// start of the step, packed close together: an agent's own record is
// larger than a kilobyte, and reading a few numbers out of each of dozens
// of them for every walker cost more than all the comparing.
// Only the navigation code includes this header.
#include <DetourCrowd.h>

#include <vector>

namespace lc {

class CrowdNeighbours {
public:
    explicit CrowdNeighbours(int capacity);

    // Where the active agents among `agents[0..count)` stand now.
    void Take(const dtCrowdAgent* const* agents, int count);
    // Fills `ag.neis` (the agent in `self`) from what Take saw.
    void Find(int self, dtCrowdAgent& ag) const;

private:
    struct Seen {
        int slot;
        float x, y, z;
        float height;
    };
    std::vector<Seen> seen_;
};

}  // namespace lc
