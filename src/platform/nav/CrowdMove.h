#pragma once
// A walker's move along the floor after its step. Most steps end inside the
// polygon the walker already stands on, and then the floor cannot turn it:
// it lands where it stepped, at the floor's height there, with its corridor
// as it was. Only a step that leaves the polygon asks Detour for the search
// along the surface. Both ways give the same position and corridor.
// Only the navigation code includes this header.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

namespace lc {

class CrowdMove {
public:
    // What a walker found out about the polygon it last stood on: it stays
    // on one for many steps, and the polygon's corners and whether its
    // floor is level are the same each time.
    struct Floor {
        dtPolyRef ref = 0;
        const dtPoly* poly = nullptr;
        bool level = false;
        float height = 0.0f;
        float verts[DT_VERTS_PER_POLYGON * 3] = {};
    };
    // Moves the corridor's position toward `to`, sliding along walls; false
    // when Detour could not move it (then nothing changed). `floor` is kept
    // by the walker from one step to the next.
    static bool Along(dtPathCorridor& corridor, const float* to, dtNavMeshQuery& query, const dtQueryFilter& filter,
                      Floor& floor);

private:
    static bool WithinFirstPolygon(dtPathCorridor& corridor, const float* to, const dtNavMeshQuery& query,
                                   Floor& floor);
};

}  // namespace lc
