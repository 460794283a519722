#pragma once
// A cafe-sized navigation scene for benchmarks: a 30 x 30 floor with outer
// walls, a pay desk, rows of computer tables, pillars and a back room behind
// a partition with two doorways, and agents that walk between random points,
// picking a new one each time they arrive. Built into a World of the
// caller's, so that other benchmarks (physics) can run in the same one.
#include <cstdint>
#include <vector>

#include "platform/loop/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/random/RandomService.h"

namespace lc::bench {

// Walks its agent to random points of the floor, as customers and helpers
// do: the destination is set every frame, the arrival test picks the next.
class NavBenchWalker : public Component {
public:
    Vec3 target{0.0f};
    int arrivals = 0;

    void Start() override {
        agent_ = gameObject().GetComponent<NavMeshAgent>();
        PickTarget();
    }
    void Update() override {
        if (!agent_->pathPending() && agent_->remainingDistance() <= agent_->stoppingDistance &&
            (!agent_->hasPath() || agent_->velocity() == Vec3(0))) {
            ++arrivals;
            PickTarget();
        }
        agent_->SetDestination(target);
    }

private:
    void PickTarget() {
        RandomService& random = world().services().Get<RandomService>();
        target = Vec3(random.Range(-14.5f, 14.5f), 0.0f, random.Range(-14.5f, 14.5f));
    }
    NavMeshAgent* agent_ = nullptr;
};

struct NavBenchScene {
    GameObject* root = nullptr;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavBenchWalker*> walkers;
};

namespace detail {
inline void AddBox(World& w, GameObject& parent, bool floor, const Vec3& center, const Vec3& size, float yaw = 0) {
    GameObject& o = w.scene().CreateObject(floor ? "Floor" : "Obstacle", &parent);
    o.transform.SetLocalPosition(center);
    o.transform.SetLocalEulerAngles(Vec3(0, yaw, 0));
    if (floor)
        o.AddComponent<NavSurface>().size = size;
    else
        o.AddComponent<NavObstacle>().size = size;
}
}  // namespace detail

// The cafe under a root object "NavBench", its mesh built, and `agentCount`
// agents standing at random points of it (speed 2 to 3.5, stopping distance
// 0.3, every fifth one without a body as a seated customer is).
inline NavBenchScene BuildNavBenchScene(World& w, int agentCount = 60, std::uint64_t seed = 7) {
    using detail::AddBox;
    NavBenchScene out;
    GameObject& root = w.scene().CreateObject("NavBench");
    out.root = &root;
    AddBox(w, root, true, Vec3(0, -0.25f, 0), Vec3(30, 0.5f, 30));
    // Outer walls.
    AddBox(w, root, false, Vec3(0, 1.5f, 15), Vec3(30, 3, 0.3f));
    AddBox(w, root, false, Vec3(0, 1.5f, -15), Vec3(30, 3, 0.3f));
    AddBox(w, root, false, Vec3(15, 1.5f, 0), Vec3(0.3f, 3, 30));
    AddBox(w, root, false, Vec3(-15, 1.5f, 0), Vec3(0.3f, 3, 30));
    // The pay desk.
    AddBox(w, root, false, Vec3(-2, 0.55f, -10), Vec3(6, 1.1f, 1.2f));
    // Three rows of computer tables, each split by an aisle.
    for (float z : {-4.0f, 1.0f, 6.0f}) {
        AddBox(w, root, false, Vec3(-6.5f, 0.45f, z), Vec3(7, 0.9f, 0.8f));
        AddBox(w, root, false, Vec3(4.0f, 0.45f, z), Vec3(6, 0.9f, 0.8f));
    }
    // Pillars, one of them turned.
    AddBox(w, root, false, Vec3(-10, 1.5f, 11), Vec3(0.6f, 3, 0.6f), 45);
    AddBox(w, root, false, Vec3(0, 1.5f, 11), Vec3(0.6f, 3, 0.6f));
    AddBox(w, root, false, Vec3(-10, 1.5f, -12), Vec3(0.6f, 3, 0.6f));
    // The back room behind a partition with two doorways.
    AddBox(w, root, false, Vec3(10, 1.5f, -11.5f), Vec3(0.3f, 3, 7));
    AddBox(w, root, false, Vec3(10, 1.5f, 0), Vec3(0.3f, 3, 12));
    AddBox(w, root, false, Vec3(10, 1.5f, 11.5f), Vec3(0.3f, 3, 7));
    AddBox(w, root, false, Vec3(12.5f, 0.5f, 0), Vec3(1.5f, 1, 4));  // a sofa in it

    NavSystem& nav = w.System<NavSystem>();
    nav.Build();
    RandomService random(seed);
    for (int i = 0; i < agentCount; ++i) {
        Vec3 at;
        do {
            const Vec3 p(random.Range(-14.0f, 14.0f), 0.0f, random.Range(-14.0f, 14.0f));
            if (nav.SamplePosition(p, 0.05f, at)) break;
        } while (true);
        // Customers and helpers are roots of the scene, as copies of a template are.
        GameObject& o = w.scene().CreateObject("Walker");
        o.transform.SetLocalPosition(at);
        NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
        a.speed = random.Range(2.0f, 3.5f);
        a.stoppingDistance = 0.3f;
        if (i % 5 == 4) {
            a.radius = 0;
            a.height = 0;
        }
        out.agents.push_back(&a);
        out.walkers.push_back(&o.AddComponent<NavBenchWalker>());
    }
    return out;
}

}  // namespace lc::bench
