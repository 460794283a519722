#pragma once
// Small navigation scenes for the tests: floors, obstacles, agents, and a
// walker that sets its destination every frame the way customers do.
#include <functional>

#include "platform/loop/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"

namespace lc::test {

// A floor box whose top face is at y = 0.
inline GameObject& AddFloor(World& w, const Vec3& center, const Vec3& size) {
    GameObject& o = w.scene().CreateObject("Floor");
    o.transform.SetLocalPosition(Vec3(center.x, -size.y * 0.5f, center.z));
    o.AddComponent<NavSurface>().size = size;
    return o;
}

// An obstacle standing on the floor, turned `yaw` degrees about Y.
inline GameObject& AddObstacle(World& w, const Vec3& center, const Vec3& size, float yaw = 0) {
    GameObject& o = w.scene().CreateObject("Obstacle");
    o.transform.SetLocalPosition(Vec3(center.x, size.y * 0.5f, center.z));
    o.transform.SetLocalEulerAngles(Vec3(0, yaw, 0));
    o.AddComponent<NavObstacle>().size = size;
    return o;
}

inline NavMeshAgent& AddAgent(World& w, const Vec3& at, float stoppingDistance = 0, float radius = 0.4f) {
    GameObject& o = w.scene().CreateObject("Agent");
    o.transform.SetLocalPosition(at);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.stoppingDistance = stoppingDistance;
    a.radius = radius;
    return a;
}

// The arrival test of the customers and helpers.
inline bool Arrived(const NavMeshAgent& a) {
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           (!a.hasPath() || a.velocity() == Vec3(0));
}

// Sets its agent's destination every frame in Update, as game code does.
class Walker : public Component {
public:
    Vec3 target{0.0f};
    std::function<void(NavMeshAgent&)> afterSet;  // runs right after SetDestination
    void Update() override {
        NavMeshAgent* a = gameObject().GetComponent<NavMeshAgent>();
        a->SetDestination(target);
        if (afterSet) afterSet(*a);
    }
};

inline Walker& SendEveryFrame(NavMeshAgent& a, const Vec3& target) {
    Walker& w = a.gameObject().AddComponent<Walker>();
    w.target = target;
    return w;
}

// Runs frames until `done` holds or `seconds` pass; the frames run.
inline int RunUntil(World& w, double seconds, const std::function<bool()>& done) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        w.RunFrames(1);
        if (done()) return i + 1;
    }
    return -1;
}

// Runs frames until the navigation has built every tile a change reached (a
// large change takes a few frames); the frames run.
inline int RunUntilBuilt(World& w) {
    int frames = 0;
    while (w.System<NavSystem>().pendingTileCount() > 0 && frames < 600) {
        w.RunFrames(1);
        ++frames;
    }
    return frames;
}

}  // namespace lc::test

namespace lc::test {

// Whether agents may stand at `p` (the mesh is within a few centimetres).
inline bool Walkable(World& w, const Vec3& p) {
    Vec3 hit;
    if (!w.System<NavSystem>().SamplePosition(p, 0.1f, hit)) return false;
    return glm::length(Vec2(hit.x - p.x, hit.z - p.z)) < 0.03f;
}

}  // namespace lc::test

namespace lc::test {

inline float Distance2DForTest(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace lc::test
