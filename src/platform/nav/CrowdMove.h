#pragma once
// A walker's move along the floor after its step. Most steps end inside the
// polygon the walker already stands on, and then the floor cannot turn it:
// it lands where it stepped, at the floor's height there, with its corridor
// as it was. Only a step that leaves the polygon asks Detour for the search
// along the surface. Both ways give the same position and corridor.
// Only the navigation code includes this header.
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

namespace lc {

class CrowdMove {
public:
    // Moves the corridor's position toward `to`, sliding along walls; false
    // when Detour could not move it (then nothing changed).
    static bool Along(dtPathCorridor& corridor, const float* to, dtNavMeshQuery& query, const dtQueryFilter& filter);

private:
    static bool WithinFirstPolygon(dtPathCorridor& corridor, const float* to, const dtNavMeshQuery& query);
};

}  // namespace lc
