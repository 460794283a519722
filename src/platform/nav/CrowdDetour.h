#pragma once
// Going round a body that stands in a walker's way. The way to the next
// corner hugs the furniture it turns round, and a seated customer in front
// of a desk stands right on that line: steering alone only pushes the
// walker into them. A walker whose line to its next corner passes through
// a standing body heads instead for a point beside that body, on the side
// the floor leaves room for, and takes up its way again once past it.
// Where neither side has room, or the corner is under the body itself, it
// keeps its way, and the crowd's step holds it out of the body: it waits
// rather than walking through.
// Only the navigation code includes this header.
#include <DetourCrowd.h>

namespace lc {

class CrowdDetour {
public:
    // The side a walker chose round the body in its way, kept while it is
    // the same body: a walker level with the body's centre would otherwise
    // change its mind every step and go round neither way.
    struct Choice {
        int body = -1;
        float side = 0.0f;
    };
    // The point to head for in place of the first corner; false when the
    // line to that corner is free, or no side has room.
    static bool Around(const dtCrowdAgent& ag, const dtCrowdAgent* const* agents, const dtNavMeshQuery& query,
                       const dtQueryFilter& filter, Choice& choice, float* point);
};

}  // namespace lc
