#pragma once
// A cafe-sized physics scene for the benchmarks: a 30 x 30 floor with outer
// walls and a few inner ones, 40 trigger volumes (pads and zones on the
// floor, seated customers' capsules), and the player, a character
// controller with its own trigger volume, walking among them every physics
// step. Kept in one function so a combined benchmark can build the same
// scene next to its own parts.
#include <cmath>
#include <cstdint>

#include "platform/loop/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace lc::bench {

// Walks at the player's pace, turning to a new heading every so often; it
// runs into walls and slides along them, and crosses pads on the way.
class BenchWalker : public Component {
public:
    float speed = 6.0f;
    float turnEvery = 1.3f;
    void FixedUpdate() override {
        const float step = world().clock().fixedDeltaTime;
        clock_ += step;
        if (clock_ >= turnEvery) {
            clock_ = 0;
            heading_ += 2.4f;  // about 137 degrees: headings never repeat
        }
        const Vec3 direction(std::cos(heading_), 0.0f, std::sin(heading_));
        controller_->Move(direction * speed * step);
    }
    void Start() override { controller_ = gameObject().GetComponent<CharacterController>(); }

private:
    CharacterController* controller_ = nullptr;
    float clock_ = 0, heading_ = 0.3f;
};

// Counts the contact calls the player gets, as the game's handlers would.
class BenchContactCounter : public Component {
public:
    std::int64_t calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

struct PhysicsBenchScene {
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
    BenchContactCounter* contacts = nullptr;
    int triggerVolumes = 0;
    int rigidBodies = 0;
};

inline GameObject& BenchSolid(World& w, GameObject& parent, const char* name, const Vec3& centre, const Vec3& size) {
    GameObject& o = w.scene().CreateObject(name, &parent);
    o.transform.SetPosition(centre);
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

// `groundMoney` rigid bodies lie on the floor too (they fall asleep there).
inline PhysicsBenchScene BuildPhysicsBenchScene(World& w, int groundMoney = 0) {
    PhysicsBenchScene scene;
    GameObject& cafe = w.scene().CreateObject("Cafe");
    BenchSolid(w, cafe, "Floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30));
    BenchSolid(w, cafe, "WallN", Vec3(0, 1.5f, 15.15f), Vec3(30.6f, 3, 0.3f));
    BenchSolid(w, cafe, "WallS", Vec3(0, 1.5f, -15.15f), Vec3(30.6f, 3, 0.3f));
    BenchSolid(w, cafe, "WallE", Vec3(15.15f, 1.5f, 0), Vec3(0.3f, 3, 30.6f));
    BenchSolid(w, cafe, "WallW", Vec3(-15.15f, 1.5f, 0), Vec3(0.3f, 3, 30.6f));
    BenchSolid(w, cafe, "Counter", Vec3(-8, 0.5f, 8), Vec3(6, 1, 1));
    BenchSolid(w, cafe, "Partition", Vec3(5, 1.5f, -4), Vec3(0.2f, 3, 10));
    BenchSolid(w, cafe, "DeskRow", Vec3(-4, 0.5f, -9), Vec3(10, 1, 0.8f));

    // 30 pads and zones in a grid, sunk a little into the floor, and 10
    // seated customers along a row.
    GameObject& pads = w.scene().CreateObject("Pads", &cafe);
    for (int i = 0; i < 30; ++i) {
        const float x = -12.5f + 5.0f * static_cast<float>(i % 6);
        const float z = -10.0f + 5.0f * static_cast<float>(i / 6);
        GameObject& pad = w.scene().CreateObject("Pad", &pads);
        pad.tag = i % 3 == 0 ? "AddComputer" : "AddLand";
        pad.transform.SetPosition(Vec3(x, 0.05f, z));
        auto& box = pad.AddComponent<BoxCollider>();
        box.size = i % 5 == 0 ? Vec3(3, 2, 3) : Vec3(1.5f, 0.2f, 1.5f);
        box.SetTrigger(true);
        ++scene.triggerVolumes;
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& customer = w.scene().CreateObject("Customer", &cafe);
        customer.tag = "Customer";
        customer.transform.SetPosition(Vec3(-9.0f + 2.0f * static_cast<float>(i), 1.0f, -7.5f));
        auto& capsule = customer.AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.SetTrigger(true);
        ++scene.triggerVolumes;
    }
    for (int i = 0; i < groundMoney; ++i) {
        GameObject& piece = w.scene().CreateObject("Money", &cafe);
        piece.tag = "GroundMoney";
        piece.transform.SetPosition(Vec3(6.0f + 0.6f * static_cast<float>(i % 5), 0.1f,
                                         6.0f + 0.6f * static_cast<float>(i / 5)));
        piece.AddComponent<BoxCollider>().size = Vec3(0.4f, 0.2f, 0.4f);
        piece.AddComponent<Rigidbody>();
        ++scene.rigidBodies;
    }

    GameObject& player = w.scene().CreateObject("Player");
    player.tag = "Player";
    player.transform.SetPosition(Vec3(0.5f, 0, 0.5f));
    auto& controller = player.AddComponent<CharacterController>();
    controller.center = Vec3(0, 1, 0);
    auto& volume = player.AddComponent<BoxCollider>();
    volume.center = Vec3(0, 1, 0);
    volume.size = Vec3(1.2f, 2, 1.2f);
    volume.SetTrigger(true);
    player.AddComponent<BenchWalker>();
    scene.contacts = &player.AddComponent<BenchContactCounter>();
    scene.player = &player;
    scene.controller = &controller;
    return scene;
}

}  // namespace lc::bench
