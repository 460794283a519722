#pragma once
// Small scenes for the physics tests: volumes placed by hand, and a
// recorder that writes every contact call into a log shared by the test.
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loop/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sceneio/Registry.h"

namespace lc::test {

struct ContactEntry {
    std::string phase;     // "enter", "stay", "exit"
    std::string receiver;  // object whose component was called
    std::string other;     // object of the other collider
    long long step;        // physics steps finished before the call
    bool operator==(const ContactEntry&) const = default;
};

using ContactLog = std::vector<ContactEntry>;

inline std::ostream& operator<<(std::ostream& os, const ContactEntry& e) {
    return os << e.phase << " " << e.receiver << "<-" << e.other << " @" << e.step;
}

class ContactRecorder : public Component {
public:
    ContactLog* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* phase, Collider& other) {
        log->push_back({phase, gameObject().name, other.gameObject().name, world().clock().fixedStepCount});
    }
};

// Entries of one receiver, in order.
inline ContactLog Of(const ContactLog& log, const std::string& receiver) {
    ContactLog out;
    for (const auto& e : log)
        if (e.receiver == receiver) out.push_back(e);
    return out;
}

inline int CountOf(const ContactLog& log, const std::string& phase, const std::string& receiver) {
    int n = 0;
    for (const auto& e : log) n += e.phase == phase && e.receiver == receiver;
    return n;
}

inline GameObject& Place(World& w, const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
    GameObject& o = w.scene().CreateObject(name, parent);
    o.transform.SetPosition(position);
    return o;
}

inline BoxCollider& AddBox(GameObject& o, const Vec3& size, bool trigger) {
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.SetTrigger(trigger);
    return box;
}

inline CapsuleCollider& AddCapsule(GameObject& o, float radius, float height, bool trigger) {
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.SetTrigger(trigger);
    return capsule;
}

inline ContactRecorder& Record(GameObject& o, ContactLog& log) {
    auto& r = o.AddComponent<ContactRecorder>();
    r.log = &log;
    return r;
}

// One frame that holds exactly one physics step.
inline void StepOnce(World& w) { w.Step(w.clock().fixedDeltaTime); }
inline void Steps(World& w, int n) {
    for (int i = 0; i < n; ++i) StepOnce(w);
}

// Reads scene-file values into a component the way the loader does.
class FieldReader final : public LoadContext {
public:
    [[noreturn]] void Fail(const std::string& expected, const nlohmann::json& got) const override {
        throw SceneError("test.json: " + pointer() + ": expected " + expected + ", got " + got.dump());
    }
    [[noreturn]] void FailMessage(const std::string& message) const override {
        throw SceneError("test.json: " + pointer() + ": " + message);
    }
    GameObject& Resolve(const std::string& path) const override { FailMessage("no object " + path); }

    void Set(Component& c, const std::string& field, const nlohmann::json& value) {
        const FieldInfo* f = TypeInfoOf(c) ? TypeInfoOf(c)->FindField(field) : nullptr;
        if (!f) throw SceneError("no field " + field);
        Push(field);
        f->read(c, value, *this);
        Pop();
    }
};

}  // namespace lc::test
