// The scene file reaches the navigation components by these names.
#include <gtest/gtest.h>

#include <functional>

#include "NavTestScene.h"
#include "platform/sceneio/Registry.h"

using namespace lc;

namespace {
// Stands in for the scene loader's context and turns each reported failure into a SceneError,
// which a test can expect. No field tested here refers to another object, so Resolve only throws.
class FailingContext : public LoadContext {
public:
    [[noreturn]] void Fail(const std::string& expected, const nlohmann::json& got) const override {
        throw SceneError("expected " + expected + ", got " + got.dump());
    }
    [[noreturn]] void FailMessage(const std::string& message) const override { throw SceneError(message); }
    GameObject& Resolve(const std::string& path) const override { throw SceneError("no object " + path); }
};

// One scene field, a JSON value for it and a test of the member it should land in. `holds` casts
// without a check, so its component class must match `type`.
struct FieldCase {
    const char* type;
    const char* field;
    nlohmann::json value;
    std::function<bool(const Component&)> holds;
};
}  // namespace

TEST(NavSceneFields, EachFieldReachesItsMember) {
    // The members are compared exactly, so a value must arrive as the very float the literal
    // gives. Whole numbers such as 12 and 720 also cover JSON integers read into float members.
    const FieldCase cases[] = {
        {"NavMeshAgent", "speed", 1.5, [](const Component& c) { return static_cast<const NavMeshAgent&>(c).speed == 1.5f; }},
        {"NavMeshAgent", "acceleration", 12,
         [](const Component& c) { return static_cast<const NavMeshAgent&>(c).acceleration == 12.0f; }},
        {"NavMeshAgent", "angularSpeed", 720,
         [](const Component& c) { return static_cast<const NavMeshAgent&>(c).angularSpeed == 720.0f; }},
        {"NavMeshAgent", "height", 1.8, [](const Component& c) { return static_cast<const NavMeshAgent&>(c).height == 1.8f; }},
        {"NavMeshAgent", "radius", 0.3, [](const Component& c) { return static_cast<const NavMeshAgent&>(c).radius == 0.3f; }},
        {"NavMeshAgent", "stoppingDistance", 0.6,
         [](const Component& c) { return static_cast<const NavMeshAgent&>(c).stoppingDistance == 0.6f; }},
        {"NavSurface", "center", {1, 2, 3},
         [](const Component& c) { return static_cast<const NavSurface&>(c).center == Vec3(1, 2, 3); }},
        {"NavSurface", "size", {30, 0.5, 30},
         [](const Component& c) { return static_cast<const NavSurface&>(c).size == Vec3(30, 0.5f, 30); }},
        {"NavObstacle", "center", {0, 0.5, 0},
         [](const Component& c) { return static_cast<const NavObstacle&>(c).center == Vec3(0, 0.5f, 0); }},
        {"NavObstacle", "size", {6, 1.1, 1.2},
         [](const Component& c) { return static_cast<const NavObstacle&>(c).size == Vec3(6, 1.1f, 1.2f); }},
    };
    World w;
    FailingContext ctx;
    for (const FieldCase& c : cases) {
        // Looks up type and field by name, as text from a scene file would. The ASSERTs stop the
        // test before a null pointer is used.
        const TypeInfo* type = Registry::Global().Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        const FieldInfo* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr) << c.type << "." << c.field;
        GameObject& o = w.scene().CreateObject("Holder");
        // Switched off before the component is added, so the component is never on an active
        // object while its field is read.
        o.SetActive(false);
        Component& component = type->add(o);
        // The reader gets only the base Component and writes the member through it; `holds` then
        // looks at the same component.
        field->read(component, c.value, ctx);
        EXPECT_TRUE(c.holds(component)) << c.type << "." << c.field;
    }
}

TEST(NavSceneFields, ABadValueIsRefused) {
    World w;
    FailingContext ctx;
    GameObject& o = w.scene().CreateObject("Holder");
    Component& agent = Registry::Global().Find("NavMeshAgent")->add(o);
    // Text where a number belongs. The lookups are not checked for null here, so this relies on
    // the names that the test above asserts.
    EXPECT_THROW(Registry::Global().Find("NavMeshAgent")->FindField("speed")->read(agent, "fast", ctx), SceneError);
    Component& floor = Registry::Global().Find("NavSurface")->add(o);
    // Two numbers where a Vec3 needs three: a short list must be refused, not filled up.
    EXPECT_THROW(Registry::Global().Find("NavSurface")->FindField("size")->read(floor, nlohmann::json::array({30, 30}), ctx),
                 SceneError);
}
