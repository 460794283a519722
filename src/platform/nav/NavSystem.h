#pragma once
// Navigation of one World: builds the mesh from the scene's NavSurface and
// NavObstacle boxes and walks every NavMeshAgent over it once a frame, after
// the components' Update, with the frame's game time.
//
// The mesh is built on the first navigation step or query after a floor or
// obstacle appeared, went, moved or changed size, or at once by Build().
// It is made of tiles, and a change builds again only the tiles the box
// reaches, where it was and where it is now, one tile a frame: a bought
// computer costs a few frames a millisecond or so each, not one frame the
// whole cafe's mesh. A box that a tween
// is moving or scaling (a bought computer bouncing into place) is built
// once, from where the tween leaves it: until then the mesh stays as it
// was, rather than being rebuilt on every frame of the bounce, which a
// player sees as a stutter. Every rebuild sends the walking agents on a
// fresh path to their destinations from where they are, at the speed they
// have; one standing on a rebuilt tile is found again on the new one.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/loop/WorldSystem.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/scene/Math.h"

namespace lc {

class NavCrowd;
class NavMesh;
class NavMeshAgent;
class NavVolume;

class NavSystem : public WorldSystem {
public:
    explicit NavSystem(World& world);
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // Tiles built in one frame at most: a change that reaches more (a bought
    // computer reaches two or three, a piece of land a dozen) is built over
    // as many frames, so that none of them stutters.
    static constexpr int kTilesPerFrame = 1;

    int Order() const override { return system_order::kNavigation; }
    void FrameUpdate(float frameSeconds) override;

    const NavBuildSettings& settings() const { return settings_; }
    // New settings take effect with the next build, which they trigger.
    void SetSettings(const NavBuildSettings& settings);

    // Builds the whole mesh now from the floors and obstacles as they are.
    void Build();
    // Whether a mesh exists (after building it if something changed).
    bool hasNavMesh();
    int polygonCount() const;
    // Builds of the mesh, whole or of some tiles: one per change.
    int buildCount() const { return buildCount_; }
    // Tiles built so far, by the last build, and changed but not built yet.
    std::int64_t tilesBuilt() const { return tilesBuilt_; }
    int lastTilesBuilt() const { return lastTilesBuilt_; }
    int pendingTileCount() const { return static_cast<int>(pendingTiles_.size()); }
    int tileCount() const;
    double lastBuildMilliseconds() const { return lastBuildMs_; }
    // Path searches run so far, for tests and benchmarks.
    std::int64_t pathSearchCount() const { return pathSearches_; }
    // Steps of the crowds actually worked out; a crowd whose agents all
    // stand still takes none.
    std::int64_t crowdStepCount() const { return crowdSteps_; }
    // The walkers' corner searches and velocity samplings so far.
    std::int64_t cornerSearchCount() const;
    std::int64_t velocitySampleCount() const;
    int agentCount() const { return static_cast<int>(agents_.size()); }
    int agentsOnMesh() const;

    // The mesh point nearest to `position` no farther than `maxDistance`.
    bool SamplePosition(const Vec3& position, float maxDistance, Vec3& hit);
    // The corners of the shortest way on the mesh from `from` to `to`, each
    // taken to its nearest mesh point, ending at `to` (or as near to it as
    // the floor goes); empty without a mesh. Moves nothing: for a walker
    // that is not an agent (the built-in player) to find its way.
    std::vector<Vec3> CalculatePath(const Vec3& from, const Vec3& to);

    // Called by the components.
    void AddVolume(NavVolume& volume);
    void RemoveVolume(NavVolume& volume);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void ClearPath(NavMeshAgent& agent);
    bool WarpAgent(NavMeshAgent& agent, const Vec3& position);

private:
    void EnsureBuilt();
    // The tiles that changed, or the whole mesh when it must be laid out anew.
    // Every volume's box in the world, floors and obstacles apart.
    void CollectBoxes(std::vector<NavMeshBuilder::Box>& floors, std::vector<NavMeshBuilder::Box>& obstacles) const;
    void Rebuild();
    void BuildWhole(const NavMeshBuilder& builder, const std::vector<NavMeshBuilder::Box>& floors,
                    const std::vector<NavMeshBuilder::Box>& obstacles);
    // Adds the tiles a change reaches to those still to build, each once.
    void QueueChangedTiles(const NavMeshBuilder& builder);
    // As many of the tiles still to build as this frame has left room for;
    // false when a tile failed, and the mesh is best built whole.
    bool BuildPendingTiles(const std::vector<NavMeshBuilder::Box>& floors,
                           const std::vector<NavMeshBuilder::Box>& obstacles);
    void BuildPendingTiles();
    // After tiles were replaced: each agent's polygons looked at again.
    void Refind(NavMeshAgent& agent);
    bool VolumesChanged() const;
    // A changed or new box still on its way to its final shape.
    bool ChangeInMotion() const;

    // Before the crowd moves.
    void Prepare(NavMeshAgent& agent, float seconds);
    bool Place(NavMeshAgent& agent, const Vec3& position);
    void Unplace(NavMeshAgent& agent);
    // Its scene-set values differ from those its crowd record was given.
    void ApplyParameters(NavMeshAgent& agent);
    // Its object was moved to `at` by other code.
    void FollowObject(NavMeshAgent& agent, const Vec3& at);
    void FindPath(NavMeshAgent& agent);
    void Steer(NavMeshAgent& agent, float seconds);
    // After each crowd step, for each walker.
    void Settle(NavMeshAgent& agent, float seconds);
    void WatchProgress(NavMeshAgent& agent, float seconds);
    bool BodyStandsOnDestination(const NavMeshAgent& agent) const;
    // Whether a standing body is on `end` (and pressed against `*pressedAt`,
    // when given).
    bool BodyStandsOn(const NavMeshAgent& agent, const Vec3& end, const Vec3* pressedAt) const;
    // A walker that stopped beside a body on its destination sets off for
    // it again once nobody stands there, or through them after a while.
    void WalkOnOnceFree(NavMeshAgent& agent, float seconds);
    bool PressedByAWalker(const NavMeshAgent& agent) const;
    void Arrive(NavMeshAgent& agent, float remaining);
    void Halt(NavMeshAgent& agent);
    void Hold(NavMeshAgent& agent);
    void WriteBack(NavMeshAgent& agent, float seconds);

    // The crowd for agents with or without a body, grown first when full.
    NavCrowd& RoomyCrowd(bool bodiless);
    void MoveToCrowd(NavMeshAgent& agent, NavCrowd& to);
    // A crowd about to be replaced leaves its counts to the system's.
    void Retire(const NavCrowd* crowd);
    float Remaining(NavMeshAgent& agent);
    bool ArrivedAt(const NavMeshAgent& agent, float remaining) const;
    void Turn(NavMeshAgent& agent, const Vec3& velocity, float seconds);
    void WarnOffMesh(NavMeshAgent& agent);

    World& world_;
    NavBuildSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> solid_, bodiless_;
    std::vector<NavVolume*> volumes_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<unsigned int> path_;
    std::unique_ptr<NavMeshBuilder> grid_;  // how the current mesh is laid out
    NavMeshBuilder::TileRange meshTiles_;   // every tile the mesh may have
    std::vector<NavMeshBuilder::Area> goneAreas_;  // of boxes taken away since the last build
    std::vector<std::pair<int, int>> pendingTiles_;  // changed, not built yet
    int tileBudget_ = kTilesPerFrame;
    bool dirty_ = true;
    bool warnedNoFloor_ = false;
    int buildCount_ = 0;
    double lastBuildMs_ = 0;
    std::int64_t tilesBuilt_ = 0;
    int lastTilesBuilt_ = 0;
    std::int64_t pathSearches_ = 0;
    std::int64_t crowdSteps_ = 0;
    std::int64_t retiredCornerSearches_ = 0;
    std::int64_t retiredSamplings_ = 0;
};

}  // namespace lc
