#pragma once
// Turns the boxes the scene marks as floor and as obstacles into a
// navigation mesh (Recast voxelisation, then a Detour tile).
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavBuildSettings.h"
#include "platform/scene/Math.h"

namespace lc {

class NavMesh;

class NavMeshBuilder {
public:
    // A box of `size` around `center` in the space that `toWorld` maps to
    // the world.
    struct Box {
        Mat4 toWorld{1.0f};
        Vec3 center{0.0f};
        Vec3 size{1.0f};
    };

    // The mesh over the top faces of `floors`, less what `obstacles` cover,
    // kept the agent radius away from both; nullptr when there is no floor.
    // Throws NavMeshError when the floor leaves nothing walkable or a step
    // of the build fails.
    static std::unique_ptr<NavMesh> Build(const NavBuildSettings& settings, const std::vector<Box>& floors,
                                          const std::vector<Box>& obstacles);
};

}  // namespace lc
