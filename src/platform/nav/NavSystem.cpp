#include "platform/nav/NavSystem.h"

#include <DetourCommon.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/loop/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavVolume.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace lc {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "NavMeshAgent keeps polygon references as unsigned int");

namespace {

constexpr int kSearchMax = 512;
constexpr int kCorridorMax = 255;  // a crowd corridor holds fewer than 256 polygons
constexpr int kReplanAtPolys = 8;  // a path cut short is extended this near its end
constexpr float kMaxStep = 1.0f / 30.0f;
// An agent this close past its stopping distance, with the end in a
// straight line, finishes the last hair of the way at once instead of
// creeping toward it.
constexpr float kArriveSlack = 0.02f;
// Bodiless agents still need a size for the crowd's own arithmetic; nobody
// else sees it.
constexpr float kBodilessRadius = 0.25f;
constexpr float kMovedSquared = 1e-6f;  // 1 mm: smaller changes are rounding
// Stuck: no nearer by this much for this long; then it looks for a fresh way
// from where it stands, or, with a body standing on its destination, stops
// beside it.
constexpr float kProgress = 0.1f;
constexpr float kStuckSeconds = 1.0f;
// A body this much farther than touching still stands on a destination, or
// presses against a walker.
constexpr float kOnDestination = 0.1f;
// Stuck this many times running (a second each, with a fresh way each
// time): the walker walks through the others for a while to get free.
constexpr int kStuckTimesToPass = 5;
constexpr float kPassSeconds = 1.0f;
// Waiting this long beside somebody who still stands on its destination,
// it walks through them to get there: a customer must reach its seat
// although the helpers come to serve it, or the player, stand round the
// seat, and they wait for the customer to be seated.
constexpr float kBesideSecondsToPass = 1.0f;
constexpr int kSolidCapacity = 32;
constexpr int kBodilessCapacity = 8;

constexpr unsigned char kWalkFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_TOPO;
constexpr unsigned char kBodilessWalkFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
// Close to the end: straight on, no sidestepping (see Steer).
constexpr unsigned char kApproachFlags = DT_CROWD_ANTICIPATE_TURNS;

// A standing agent takes no part in the crowd's step: nobody plans, steers
// or moves it. Walkers still see it as a neighbour, a still one, and go
// round it.
constexpr unsigned char kStandingState = DT_CROWDAGENT_STATE_INVALID;

void Stand(dtCrowdAgent& ag) { ag.state = kStandingState; }
void Walk(dtCrowdAgent& ag) { ag.state = DT_CROWDAGENT_STATE_WALKING; }

Vec3 ToVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

float Distance2D(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

void ZeroVelocity(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
}

void ClampVelocity(float* v, float limit) {
    const float len = dtVlen(v);
    if (len > limit) dtVscale(v, v, len > 0 ? limit / len : 0.0f);
}

Vec3 PlacementExtents(const NavMeshAgent& a) {
    const float across = std::max(2.0f, a.radius * 2.0f);
    return Vec3(across, std::max(2.0f, a.height), across);
}

dtCrowdAgentParams ParamsFor(const NavMeshAgent& a, bool throughOthers, unsigned char flags) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = a.radius > 0.0f ? a.radius : kBodilessRadius;
    p.height = a.height > 0.0f ? a.height : 1.0f;
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = throughOthers ? 0.0f : a.radius * 6.0f;
    p.pathOptimizationRange = std::max(a.radius, 0.4f) * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = flags;
    return p;
}

}  // namespace

NavSystem::NavSystem(World& world) : world_(world) {
    agents_.reserve(64);
    volumes_.reserve(64);
    path_.resize(kSearchMax);
}

NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->crowd_ = nullptr;
        a->crowdIndex_ = -1;
    }
    for (NavVolume* v : volumes_) v->system_ = nullptr;
}

void NavSystem::SetSettings(const NavBuildSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

// --- the mesh -------------------------------------------------------------

void NavSystem::AddVolume(NavVolume& volume) {
    if (volume.system_) return;
    volume.system_ = this;
    volume.ForgetBuilt();
    volumes_.push_back(&volume);
}

void NavSystem::RemoveVolume(NavVolume& volume) {
    auto it = std::find(volumes_.begin(), volumes_.end(), &volume);
    if (it != volumes_.end()) volumes_.erase(it);
    volume.system_ = nullptr;
    NavMeshBuilder::Area gone;
    if (volume.BuiltArea(gone.min, gone.max)) goneAreas_.push_back(gone);
    volume.ForgetBuilt();
}

bool NavSystem::VolumesChanged() const {
    const Transform::ReadPass pass;
    for (const NavVolume* v : volumes_)
        if (v->ChangedSinceBuild()) return true;
    return false;
}

bool NavSystem::ChangeInMotion() const {
    const TweenSystem* tweens = world_.FindSystem<TweenSystem>();
    if (!tweens) return false;
    const Transform::ReadPass pass;
    for (const NavVolume* v : volumes_)
        if (v->ChangedSinceBuild() && tweens->Moves(v->transform())) return true;
    return false;
}

void NavSystem::EnsureBuilt() {
    // The first mesh is never put off: without it nobody walks at all.
    if ((dirty_ || !goneAreas_.empty() || VolumesChanged()) && (buildCount_ == 0 || !ChangeInMotion())) {
        Rebuild();
        return;
    }
    if (!pendingTiles_.empty() && tileBudget_ > 0) BuildPendingTiles();
}

void NavSystem::Build() {
    dirty_ = true;
    Rebuild();
}

void NavSystem::CollectBoxes(std::vector<NavMeshBuilder::Box>& floors,
                             std::vector<NavMeshBuilder::Box>& obstacles) const {
    for (const NavVolume* v : volumes_) {
        NavMeshBuilder::Box box{v->transform().localToWorldMatrix(), v->center, v->size};
        (v->kind() == NavVolume::Kind::Floor ? floors : obstacles).push_back(box);
    }
}

void NavSystem::Rebuild() {
    const auto start = std::chrono::steady_clock::now();
    std::vector<NavMeshBuilder::Box> floors, obstacles;
    CollectBoxes(floors, obstacles);
    const NavMeshBuilder builder(settings_, floors);
    // Only a mesh laid out as these floors want it takes new tiles: new
    // settings, a floor grown past the tiles it has room for or the first
    // build make a whole new one.
    const bool tiles = mesh_ && !dirty_ && !floors.empty() && grid_ && grid_->SameGrid(builder) &&
                       [&] {
                           NavMeshBuilder::TileRange all = meshTiles_;
                           all.Add(builder.floorTiles());
                           return all.count() <= mesh_->maxTiles();
                       }();
    if (tiles) QueueChangedTiles(builder);
    for (NavVolume* v : volumes_) {
        const NavMeshBuilder::Area area = NavMeshBuilder::AreaOf({v->transform().localToWorldMatrix(), v->center, v->size});
        v->MarkBuilt(area.min, area.max);
    }
    goneAreas_.clear();
    dirty_ = false;
    ++buildCount_;
    if (!tiles || !BuildPendingTiles(floors, obstacles)) BuildWhole(builder, floors, obstacles);
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void NavSystem::BuildWhole(const NavMeshBuilder& builder, const std::vector<NavMeshBuilder::Box>& floors,
                           const std::vector<NavMeshBuilder::Box>& obstacles) {
    // The crowds hold references into the old mesh: they go first, and each
    // agent is placed again, and sent on its way again, on the new one.
    for (NavMeshAgent* a : agents_) {
        Unplace(*a);
        a->placementFailed_ = false;
    }
    Retire(solid_.get());
    Retire(bodiless_.get());
    solid_.reset();
    bodiless_.reset();
    mesh_.reset();
    grid_.reset();
    meshTiles_ = {};
    pendingTiles_.clear();
    lastTilesBuilt_ = 0;

    // A scene whose floor leaves no room to walk is a content problem: said
    // once per rebuild, and the agents stand still.
    if (!floors.empty()) {
        try {
            mesh_ = builder.BuildAll(floors, obstacles);
            lastTilesBuilt_ = builder.floorTiles().count();
            tilesBuilt_ += lastTilesBuilt_;
        } catch (const NavMeshError& e) {
            spdlog::error("navigation: {}", e.what());
        }
    }
    if (mesh_) {
        solid_ = std::make_unique<NavCrowd>(*mesh_, false, kSolidCapacity);
        bodiless_ = std::make_unique<NavCrowd>(*mesh_, true, kBodilessCapacity);
        if (!solid_->valid() || !bodiless_->valid()) {
            spdlog::error("navigation: out of memory for the agents");
            solid_.reset();
            bodiless_.reset();
            mesh_.reset();
        }
    }
    if (mesh_) {
        grid_ = std::make_unique<NavMeshBuilder>(builder);
        meshTiles_ = builder.floorTiles();
    }
}

void NavSystem::QueueChangedTiles(const NavMeshBuilder& builder) {
    // Nothing is built past the floors, but tiles the floors no longer
    // reach may still be there to take away.
    NavMeshBuilder::TileRange bounds = meshTiles_;
    bounds.Add(builder.floorTiles());
    const auto reach = [&](const NavMeshBuilder::Area& area) {
        const NavMeshBuilder::TileRange r = builder.TilesReading(area).Within(bounds);
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) pendingTiles_.emplace_back(x, z);
    };
    for (const NavMeshBuilder::Area& area : goneAreas_) reach(area);
    {
        const Transform::ReadPass pass;
        for (const NavVolume* v : volumes_) {
            if (!v->ChangedSinceBuild()) continue;
            NavMeshBuilder::Area was;
            if (v->BuiltArea(was.min, was.max)) reach(was);
            reach(NavMeshBuilder::AreaOf({v->transform().localToWorldMatrix(), v->center, v->size}));
        }
    }
    std::sort(pendingTiles_.begin(), pendingTiles_.end());
    pendingTiles_.erase(std::unique(pendingTiles_.begin(), pendingTiles_.end()), pendingTiles_.end());
    meshTiles_ = bounds;
}

void NavSystem::BuildPendingTiles() {
    const auto start = std::chrono::steady_clock::now();
    std::vector<NavMeshBuilder::Box> floors, obstacles;
    CollectBoxes(floors, obstacles);
    if (!BuildPendingTiles(floors, obstacles)) BuildWhole(NavMeshBuilder(settings_, floors), floors, obstacles);
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool NavSystem::BuildPendingTiles(const std::vector<NavMeshBuilder::Box>& floors,
                                  const std::vector<NavMeshBuilder::Box>& obstacles) {
    // A change over more tiles than a frame has time for (a piece of land)
    // is built over the next frames; until then the rest of the mesh is as
    // it was, and agents walk on it as it is.
    const int n = std::min(static_cast<int>(pendingTiles_.size()), std::max(0, tileBudget_));
    lastTilesBuilt_ = 0;
    try {
        for (int i = 0; i < n; ++i) {
            const auto [x, z] = pendingTiles_[static_cast<std::size_t>(i)];
            grid_->BuildTile(*mesh_, x, z, floors, obstacles);
            ++lastTilesBuilt_;
        }
    } catch (const NavMeshError& e) {
        spdlog::error("navigation: {}", e.what());
        return false;
    }
    pendingTiles_.erase(pendingTiles_.begin(), pendingTiles_.begin() + n);
    tileBudget_ -= n;
    tilesBuilt_ += n;
    // Every polygon gone: built whole, which says why.
    if (mesh_->polygonCount() == 0) return false;
    if (n > 0)
        for (NavMeshAgent* a : agents_) Refind(*a);
    return true;
}

void NavSystem::Refind(NavMeshAgent& a) {
    if (!a.crowd_) {
        a.placementFailed_ = false;  // the new tiles may have room for it
        return;
    }
    // A walker sets off on a fresh path after every change, as a player
    // would: the new box may close its way or open a shorter one. One
    // standing is only found again where its tile was rebuilt.
    if (!a.moving_ && mesh_->IsValid(a.heldPoly_)) return;
    const dtCrowdAgent& seen = a.crowd_->agent(a.crowdIndex_);
    const Vec3 at = a.moving_ ? ToVec(seen.npos) : a.heldPoint_;
    dtPolyRef ref;
    Vec3 point;
    if (!mesh_->FindNearest(at, PlacementExtents(a), ref, point)) {
        Unplace(a);
        a.placementFailed_ = false;
        return;
    }
    dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
    ag.corridor.reset(ref, &point.x);
    dtVcopy(ag.npos, &point.x);
    ag.boundary.reset();
    if (a.moving_) {
        // On from here at the speed it had.
        ag.ncorners = 0;
        a.requestPending_ = true;
    } else {
        Hold(a);
    }
}

bool NavSystem::hasNavMesh() {
    EnsureBuilt();
    return mesh_ != nullptr;
}

int NavSystem::polygonCount() const { return mesh_ ? mesh_->polygonCount() : 0; }

int NavSystem::tileCount() const { return mesh_ ? mesh_->tileCount() : 0; }

int NavSystem::agentsOnMesh() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowd_; }));
}

bool NavSystem::SamplePosition(const Vec3& position, float maxDistance, Vec3& hit) {
    EnsureBuilt();
    if (!mesh_) return false;
    dtPolyRef ref;
    Vec3 point;
    if (!mesh_->FindNearest(position, Vec3(maxDistance), ref, point)) return false;
    if (glm::distance(point, position) > maxDistance) return false;
    hit = point;
    return true;
}

// --- agents joining and leaving -------------------------------------------

void NavSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.system_) return;
    agent.system_ = this;
    agent.systemIndex_ = static_cast<int>(agents_.size());
    agent.placementFailed_ = false;
    agents_.push_back(&agent);
}

void NavSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.system_ != this) return;
    Unplace(agent);
    const int i = agent.systemIndex_;
    agents_[i] = agents_.back();
    agents_[i]->systemIndex_ = i;
    agents_.pop_back();
    agent.system_ = nullptr;
    agent.systemIndex_ = -1;
}

bool NavSystem::Place(NavMeshAgent& a, const Vec3& position) {
    dtPolyRef ref;
    Vec3 point;
    if (!mesh_ || !mesh_->FindNearest(position, PlacementExtents(a), ref, point)) return false;
    NavCrowd& crowd = RoomyCrowd(a.walksThroughOthers());
    const int index = crowd.Add(point, ParamsFor(a, a.walksThroughOthers(), 0));
    if (index < 0) return false;
    a.crowd_ = &crowd;
    a.crowdIndex_ = index;
    Stand(crowd.edit(index));
    a.applied_ = a.Wanted();
    a.heldPoly_ = ref;
    a.heldPoint_ = point;
    a.endDistance2D_ = -1.0f;
    return true;
}

void NavSystem::Unplace(NavMeshAgent& a) {
    if (a.crowd_) a.crowd_->Remove(a.crowdIndex_);
    a.crowd_ = nullptr;
    a.crowdIndex_ = -1;
    a.velocity_ = Vec3(0.0f);
    // Sent somewhere and not there yet: it sets off again once back.
    if (a.moving_) a.requestPending_ = true;
    a.moving_ = false;
}

NavCrowd& NavSystem::RoomyCrowd(bool bodiless) {
    std::unique_ptr<NavCrowd>& crowd = bodiless ? bodiless_ : solid_;
    if (crowd->full()) {
        auto bigger = std::make_unique<NavCrowd>(*mesh_, bodiless, crowd->capacity() * 2);
        for (NavMeshAgent* a : agents_)
            if (a->crowd_ == crowd.get()) MoveToCrowd(*a, *bigger);
        Retire(crowd.get());
        crowd = std::move(bigger);
    }
    return *crowd;
}

void NavSystem::Retire(const NavCrowd* crowd) {
    if (!crowd) return;
    retiredCornerSearches_ += crowd->cornerSearches();
    retiredSamplings_ += crowd->velocitySamplings();
}

std::int64_t NavSystem::cornerSearchCount() const {
    std::int64_t n = retiredCornerSearches_;
    for (const NavCrowd* c : {solid_.get(), bodiless_.get()})
        if (c) n += c->cornerSearches();
    return n;
}

std::int64_t NavSystem::velocitySampleCount() const {
    std::int64_t n = retiredSamplings_;
    for (const NavCrowd* c : {solid_.get(), bodiless_.get()})
        if (c) n += c->velocitySamplings();
    return n;
}

void NavSystem::MoveToCrowd(NavMeshAgent& a, NavCrowd& to) {
    const dtCrowdAgent& from = a.crowd_->agent(a.crowdIndex_);
    unsigned char flags = from.params.updateFlags;
    if (a.moving_ && flags) flags = to.bodiless() ? kBodilessWalkFlags : kWalkFlags;
    const int index = to.Add(ToVec(from.npos), ParamsFor(a, to.bodiless(), flags));
    if (index < 0) return;
    dtCrowdAgent& ag = to.edit(index);
    ag.state = from.state;
    ag.params.maxSpeed = from.params.maxSpeed;
    if (from.targetState == DT_CROWDAGENT_TARGET_VALID && from.corridor.getPathCount() > 0) {
        ag.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
        ag.targetRef = from.targetRef;
        dtVcopy(ag.targetPos, from.targetPos);
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
        ag.targetPathqRef = DT_PATHQ_INVALID;
        ag.targetReplan = false;
        ag.targetReplanTime = from.targetReplanTime;
        ag.topologyOptTime = from.topologyOptTime;
        ag.ncorners = from.ncorners;
        std::memcpy(ag.cornerVerts, from.cornerVerts, sizeof(ag.cornerVerts));
        std::memcpy(ag.cornerFlags, from.cornerFlags, sizeof(ag.cornerFlags));
        std::memcpy(ag.cornerPolys, from.cornerPolys, sizeof(ag.cornerPolys));
        dtVcopy(ag.vel, from.vel);
        dtVcopy(ag.dvel, from.dvel);
        dtVcopy(ag.nvel, from.nvel);
        ag.desiredSpeed = from.desiredSpeed;
    }
    a.crowd_->Remove(a.crowdIndex_);
    a.crowd_ = &to;
    a.crowdIndex_ = index;
}

void NavSystem::WarnOffMesh(NavMeshAgent& a) {
    if (a.warnedOffMesh_) return;
    a.warnedOffMesh_ = true;
    spdlog::warn("navigation: \"{}\" is not near the walkable floor; its agent stands still until it is",
                 a.gameObject().Path());
}

// --- requests from the agent ----------------------------------------------

void NavSystem::ClearPath(NavMeshAgent& a) {
    if (a.crowd_) Halt(a);
    a.requestPending_ = false;
    a.remaining_ = 0.0f;
}

bool NavSystem::WarpAgent(NavMeshAgent& a, const Vec3& position) {
    EnsureBuilt();
    dtPolyRef ref;
    Vec3 point;
    if (!mesh_ || !mesh_->FindNearest(position, PlacementExtents(a), ref, point)) {
        Unplace(a);
        a.transform().SetPosition(position);
        a.objectPosition_ = a.transform().position();
        a.placementFailed_ = true;
        return false;
    }
    const bool wasMoving = a.moving_;
    if (a.crowd_) {
        Halt(a);
        dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
        ag.corridor.reset(ref, &point.x);
        dtVcopy(ag.npos, &point.x);
        ag.boundary.reset();
        Hold(a);
    } else if (!Place(a, point)) {
        return false;
    }
    a.placementFailed_ = false;
    if (wasMoving) a.requestPending_ = true;
    a.transform().SetPosition(point);
    a.objectPosition_ = a.transform().position();
    return true;
}

// --- the frame ------------------------------------------------------------

void NavSystem::FrameUpdate(float frameSeconds) {
    EnsureBuilt();
    if (!mesh_ && !agents_.empty() && !warnedNoFloor_) {
        warnedNoFloor_ = true;
        spdlog::warn("navigation: the scene has agents but no walkable floor (NavSurface); they stand still");
    }
    for (NavMeshAgent* a : agents_) Prepare(*a, frameSeconds);
    if (mesh_ && frameSeconds > 0) {
        const int steps = std::max(1, static_cast<int>(std::ceil(frameSeconds / kMaxStep - 1e-3f)));
        const float step = frameSeconds / static_cast<float>(steps);
        for (int s = 0; s < steps; ++s) {
            for (NavMeshAgent* a : agents_)
                if (a->crowd_ && a->moving_) Steer(*a, step);
            crowdSteps_ += solid_->Update(step) ? 1 : 0;
            crowdSteps_ += bodiless_->Update(step) ? 1 : 0;
            for (NavMeshAgent* a : agents_)
                if (a->crowd_ && a->moving_) Settle(*a, step);
        }
    }
    for (NavMeshAgent* a : agents_) WriteBack(*a, frameSeconds);
    tileBudget_ = kTilesPerFrame;
}

void NavSystem::Prepare(NavMeshAgent& a, float seconds) {
    if (!mesh_) {
        a.placementFailed_ = true;
        a.velocity_ = Vec3(0.0f);
        return;
    }
    if (!a.crowd_) {
        const Vec3 p = a.transform().position();
        if (a.placementFailed_ && glm::distance2(p, a.objectPosition_) <= kMovedSquared) return;
        a.objectPosition_ = p;
        if (!Place(a, p)) {
            a.placementFailed_ = true;
            WarnOffMesh(a);
            return;
        }
        a.placementFailed_ = false;
    }
    WalkOnOnceFree(a, seconds);
    // Most frames change neither: only the look at them is paid for.
    if (!(a.Wanted() == a.applied_)) ApplyParameters(a);
    const Vec3 p = a.transform().position();
    if (!(glm::distance2(p, a.objectPosition_) <= kMovedSquared)) FollowObject(a, p);
    if (!a.crowd_) return;
    if (a.requestPending_) {
        FindPath(a);
    } else if (a.moving_ && a.truncatedPath_ &&
               a.crowd_->agent(a.crowdIndex_).corridor.getPathCount() < kReplanAtPolys) {
        FindPath(a);
    }
}

void NavSystem::ApplyParameters(NavMeshAgent& a) {
    const NavMeshAgent::Applied want = a.Wanted();
    if (a.walksThroughOthers() != a.crowd_->bodiless()) MoveToCrowd(a, RoomyCrowd(a.walksThroughOthers()));
    dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
    unsigned char flags = ag.params.updateFlags;
    if (flags) flags = a.walksThroughOthers() ? kBodilessWalkFlags : kWalkFlags;
    ag.params = ParamsFor(a, a.walksThroughOthers(), flags);
    // Slower, or told to stop: at once, not after braking.
    const float limit = want.stopped ? 0.0f : std::max(0.0f, want.speed);
    ClampVelocity(ag.vel, limit);
    ClampVelocity(ag.nvel, limit);
    ClampVelocity(ag.dvel, limit);
    a.applied_ = want;
}

void NavSystem::FollowObject(NavMeshAgent& a, const Vec3& p) {
    // Other code moved the object (the player's controller, a teleport):
    // the agent goes with it, and a walker sets off again from there.
    a.objectPosition_ = p;
    dtPolyRef ref;
    Vec3 point;
    if (!mesh_->FindNearest(p, PlacementExtents(a), ref, point)) {
        Unplace(a);
        a.placementFailed_ = true;
        return;
    }
    const bool wasMoving = a.moving_;
    Halt(a);
    dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
    ag.corridor.reset(ref, &point.x);
    dtVcopy(ag.npos, &point.x);
    ag.boundary.reset();
    Hold(a);
    if (wasMoving) a.requestPending_ = true;
}

void NavSystem::FindPath(NavMeshAgent& a) {
    a.requestPending_ = false;
    a.besideBody_ = false;
    if (!a.hasDestination_) return;
    ++pathSearches_;
    dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
    dtNavMeshQuery& query = mesh_->query();
    dtPolyRef endRef;
    Vec3 end;
    int n = 0;
    if (!mesh_->FindNearestAnywhere(a.destination_, endRef, end) ||
        dtStatusFailed(query.findPath(ag.corridor.getFirstPoly(), endRef, ag.npos, &end.x, &mesh_->filter(),
                                      path_.data(), &n, kSearchMax)) ||
        n == 0) {
        Halt(a);
        a.remaining_ = glm::distance(ToVec(ag.npos), a.destination_);
        return;
    }
    float c[3];
    // Cannot get there (another floor, walled off): as near as the floor allows.
    if (path_[n - 1] != endRef) n = mesh_->NearestAlong(path_.data(), n, a.destination_, end) + 1;
    a.truncatedPath_ = n > kCorridorMax;
    if (a.truncatedPath_) {
        n = kCorridorMax;
        if (dtStatusSucceed(query.closestPointOnPoly(path_[n - 1], &end.x, c, nullptr))) end = ToVec(c);
    }
    ag.corridor.setCorridor(&end.x, path_.data(), n);
    ag.targetRef = path_[n - 1];
    dtVcopy(ag.targetPos, &end.x);
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
    ag.partial = false;
    Walk(ag);
    a.crowd_->FindCorners(a.crowdIndex_);
    ag.params.updateFlags = a.walksThroughOthers() ? kBodilessWalkFlags : kWalkFlags;
    a.moving_ = true;
    const float r = Remaining(a);
    a.progressMark_ = r;
    a.stuckFor_ = 0.0f;
    if (ArrivedAt(a, r))
        Arrive(a, r);
    else
        a.remaining_ = r;
}

void NavSystem::Steer(NavMeshAgent& a, float seconds) {
    dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
    a.walkedThisFrame_ = true;
    if (a.isStopped || a.speed <= 0.0f) {
        ag.params.maxSpeed = 0.0f;
        ag.params.updateFlags = 0;
        ZeroVelocity(ag);
        return;
    }
    // Brake so as to come to rest where the stopping distance begins.
    const float left = std::max(0.0f, a.remaining_ - std::max(0.0f, a.stoppingDistance));
    float want = std::min(a.speed, left / seconds);
    if (a.acceleration > 0.0f) want = std::min(want, std::sqrt(2.0f * a.acceleration * left));
    // The crowd slows an agent down in proportion to its distance from the
    // end once within two radii of it, which alone would leave it creeping
    // for seconds: ask for more in the same proportion. Sidestepping is off
    // there, since it would take the larger figure for the walking speed.
    const float slowRadius = ag.params.radius * 2.0f;
    const float d = a.endDistance2D_;
    if (d >= 0.0f && d < slowRadius) {
        ag.params.maxSpeed = want * slowRadius / std::max(d, 1e-4f);
        ag.params.updateFlags = kApproachFlags;
    } else {
        ag.params.maxSpeed = want;
        ag.params.updateFlags = a.walksThroughOthers() ? kBodilessWalkFlags : kWalkFlags;
    }
}

void NavSystem::Settle(NavMeshAgent& a, float seconds) {
    const float r = Remaining(a);
    if (ArrivedAt(a, r)) {
        Arrive(a, r);
        return;
    }
    a.remaining_ = r;
    WatchProgress(a, seconds);
}

void NavSystem::WatchProgress(NavMeshAgent& a, float seconds) {
    a.passingThrough_ = std::max(0.0f, a.passingThrough_ - seconds);
    if (a.isStopped || a.speed <= 0.0f || a.remaining_ < a.progressMark_ - kProgress) {
        a.progressMark_ = a.remaining_;
        a.stuckFor_ = 0.0f;
        a.stuckTimes_ = 0;
        return;
    }
    a.stuckFor_ += seconds;
    if (a.stuckFor_ < kStuckSeconds || a.bodiless()) return;
    a.stuckFor_ = 0.0f;
    a.progressMark_ = a.remaining_;
    ++a.stuckTimes_;
    // Somebody standing on the spot it walks to: it waits beside them,
    // standing still, rather than press into them, and it is not there yet
    // (a customer that took this for its seat would sit down a metre short
    // of it for good).
    if (BodyStandsOnDestination(a)) {
        const Vec3 end = ToVec(a.crowd_->agent(a.crowdIndex_).targetPos);
        const float remaining = a.remaining_;
        Halt(a);
        a.remaining_ = remaining;
        a.besideBody_ = true;
        a.besideEnd_ = end;
        a.besideFor_ = 0.0f;
        return;
    }
    // A knot that has held it for seconds, fresh ways and all, with
    // another walker pressed against it: walkers waiting on each other may
    // wait for ever, so the last resort. People standing in its way are
    // waited out: they move on by themselves.
    if (a.stuckTimes_ >= kStuckTimesToPass && PressedByAWalker(a)) {
        a.stuckTimes_ = 0;
        a.passingThrough_ = kPassSeconds;
        return;
    }
    // Boxed in by others: a fresh way from here, which the crowd may have
    // opened meanwhile; else it waits where it is.
    a.requestPending_ = true;
}

bool NavSystem::PressedByAWalker(const NavMeshAgent& a) const {
    const Vec3 at = ToVec(a.crowd_->agent(a.crowdIndex_).npos);
    for (const NavMeshAgent* other : agents_) {
        if (other == &a || !other->moving_ || other->crowd_ != a.crowd_) continue;
        const float reach = a.radius + other->radius + kOnDestination;
        if (Distance2D(ToVec(other->crowd_->agent(other->crowdIndex_).npos), at) < reach) return true;
    }
    return false;
}

bool NavSystem::BodyStandsOnDestination(const NavMeshAgent& a) const {
    const dtCrowdAgent& ag = a.crowd_->agent(a.crowdIndex_);
    const Vec3 at = ToVec(ag.npos);
    return BodyStandsOn(a, ToVec(ag.targetPos), &at);
}

bool NavSystem::BodyStandsOn(const NavMeshAgent& a, const Vec3& end, const Vec3* pressedAt) const {
    for (const NavMeshAgent* other : agents_) {
        if (other == &a || other->moving_ || other->crowd_ != a.crowd_) continue;
        const float reach = a.radius + other->radius + kOnDestination;
        if (Distance2D(other->heldPoint_, end) < reach &&
            (!pressedAt || Distance2D(other->heldPoint_, *pressedAt) < reach))
            return true;
    }
    return false;
}

void NavSystem::WalkOnOnceFree(NavMeshAgent& a, float seconds) {
    if (!a.besideBody_ || a.requestPending_ || !a.crowd_) return;
    if (BodyStandsOn(a, a.besideEnd_, nullptr)) {
        a.besideFor_ += seconds;
        if (a.besideFor_ < kBesideSecondsToPass) return;
        a.passingThrough_ = kPassSeconds;
    }
    a.besideBody_ = false;
    a.requestPending_ = true;
}

float NavSystem::Remaining(NavMeshAgent& a) {
    const dtCrowdAgent& ag = a.crowd_->agent(a.crowdIndex_);
    const Vec3 pos = ToVec(ag.npos);
    const Vec3 target = ToVec(ag.targetPos);
    const int n = ag.ncorners;
    if (n == 0) {
        a.endDistance2D_ = Distance2D(pos, target);
        return glm::distance(pos, target);
    }
    float r = glm::distance(pos, ToVec(ag.cornerVerts));
    for (int i = 1; i < n; ++i) r += glm::distance(ToVec(&ag.cornerVerts[3 * i - 3]), ToVec(&ag.cornerVerts[3 * i]));
    const Vec3 last = ToVec(&ag.cornerVerts[3 * n - 3]);
    if (ag.cornerFlags[n - 1] & DT_STRAIGHTPATH_END) {
        a.endDistance2D_ = Distance2D(pos, last);
        return r;
    }
    a.endDistance2D_ = -1.0f;
    r += glm::distance(last, target);
    // Only a lower bound so far; near the stopping distance it must be exact.
    if (r <= std::max(0.0f, a.stoppingDistance) + kArriveSlack)
        r = mesh_->PathLength(pos, target, ag.corridor.getPath(), ag.corridor.getPathCount());
    return r;
}

bool NavSystem::ArrivedAt(const NavMeshAgent& a, float remaining) const {
    const float stop = std::max(0.0f, a.stoppingDistance);
    if (remaining <= stop) return true;
    const dtCrowdAgent& ag = a.crowd_->agent(a.crowdIndex_);
    const bool endInLine = ag.ncorners == 0 || (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
    return endInLine && remaining <= stop + kArriveSlack;
}

void NavSystem::Arrive(NavMeshAgent& a, float remaining) {
    dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
    const float stop = std::max(0.0f, a.stoppingDistance);
    if (remaining > stop) {
        // The last hair of a straight way: step onto the stopping circle.
        const Vec3 pos = ToVec(ag.npos);
        const Vec3 target = ToVec(ag.targetPos);
        const Vec3 place = target + (pos - target) * (remaining > 0 ? stop / remaining : 0.0f);
        ag.corridor.movePosition(&place.x, &mesh_->query(), &mesh_->filter());
        dtVcopy(ag.npos, ag.corridor.getPos());
        remaining = glm::distance(ToVec(ag.npos), target);
        if (remaining > stop && remaining <= stop + 1e-3f) remaining = stop;  // rounding
    }
    Halt(a);
    a.remaining_ = remaining;
}

void NavSystem::Halt(NavMeshAgent& a) {
    dtCrowdAgent& ag = a.crowd_->edit(a.crowdIndex_);
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    ag.targetRef = 0;
    dtVset(ag.targetPos, 0, 0, 0);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.ncorners = 0;
    ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
    ag.params.maxSpeed = std::max(0.0f, a.speed);
    ag.params.updateFlags = 0;
    ZeroVelocity(ag);
    Stand(ag);
    a.moving_ = false;
    a.besideBody_ = false;
    a.truncatedPath_ = false;
    a.stuckTimes_ = 0;
    a.passingThrough_ = 0.0f;
    a.velocity_ = Vec3(0.0f);
    a.endDistance2D_ = -1.0f;
    Hold(a);
}

void NavSystem::Hold(NavMeshAgent& a) {
    const dtCrowdAgent& ag = a.crowd_->agent(a.crowdIndex_);
    a.heldPoly_ = ag.corridor.getFirstPoly();
    a.heldPoint_ = ToVec(ag.npos);
}

void NavSystem::WriteBack(NavMeshAgent& a, float seconds) {
    // Standing and not walked this frame: nothing of the crowd's to read.
    if (!a.crowd_ || (!a.moving_ && !a.walkedThisFrame_)) {
        a.velocity_ = Vec3(0.0f);
        return;
    }
    const dtCrowdAgent& ag = a.crowd_->agent(a.crowdIndex_);
    const Vec3 velocity = ToVec(ag.vel);
    a.velocity_ = a.moving_ && !a.isStopped ? velocity : Vec3(0.0f);
    if (!a.walkedThisFrame_) return;
    a.walkedThisFrame_ = false;
    Transform& t = a.transform();
    a.pose_.SetPosition(t, ToVec(ag.npos));
    Turn(a, velocity, seconds);
    a.objectPosition_ = t.position();
}

void NavSystem::Turn(NavMeshAgent& a, const Vec3& velocity, float seconds) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-8f) return;
    Transform& t = a.transform();
    const Quat rotation = AgentPoseWriter::Rotation(t);
    const Vec3 f = Forward(rotation);
    if (f.x * f.x + f.z * f.z < 1e-8f) return;  // facing straight up or down
    // The turn about Y from where it faces to where it goes, in (-pi, pi].
    float delta = std::atan2(f.z * velocity.x - f.x * velocity.z, f.x * velocity.x + f.z * velocity.z);
    if (std::fabs(delta) < 1e-5f) return;
    const float most = glm::radians(std::max(0.0f, a.angularSpeed)) * seconds;
    delta = std::clamp(delta, -most, most);
    if (delta != 0.0f) t.SetRotation(glm::angleAxis(delta, Vec3(0, 1, 0)) * rotation);
}

}  // namespace lc
