// The interface and render components as the scene loader sees them:
// registered by name, with fields read from JSON values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/loop/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace lc;

namespace {

// Turns a failed read into a SceneError whose whole text a test can compare: a fixed file name,
// the pointer to the pushed field, then the message.
class ThrowingContext : public LoadContext {
public:
    // dump() writes the value as JSON, so a wrong string shows up in quotes (got "cube") and a
    // number without them (got 3).
    [[noreturn]] void Fail(const std::string& expected, const nlohmann::json& got) const override {
        throw SceneError("test.json: " + pointer() + ": expected " + expected + ", got " + got.dump());
    }
    [[noreturn]] void FailMessage(const std::string& message) const override {
        throw SceneError("test.json: " + pointer() + ": " + message);
    }
    // A field that refers to another object cannot be read here: the lookup ends in a SceneError,
    // which Read returns as text.
    GameObject& Resolve(const std::string& path) const override { throw SceneError("no object " + path); }
};

// Reads one field of a freshly added component; the error text when it fails.
std::string Read(GameObject& o, const char* type, const char* field, const nlohmann::json& value) {
    const TypeInfo* info = Registry::Global().Find(type);
    // A missing type or field comes back as text too, so a test expecting "" fails with the reason
    // instead of crashing on a null pointer.
    if (!info) return std::string("not registered: ") + type;
    const FieldInfo* f = info->FindField(field);
    if (!f) return std::string("no field ") + field;
    // A component already on the object is used again, so successive reads add up on the one that
    // GetComponent later returns; one is added only when there is none.
    Component* c = nullptr;
    for (const auto& existing : o.components())
        if (existing->typeInfo() == info) c = existing.get();
    if (!c) c = &info->add(o);
    ThrowingContext ctx;
    // The pushed name becomes the pointer in the error text: "mesh" gives /mesh.
    ctx.Push(field);
    try {
        f->read(*c, value, ctx);
    } catch (const SceneError& e) {
        return e.what();
    }
    return "";
}

TEST(SceneFields, EveryComponentIsRegisteredWithItsFields) {
    // The check runs one way: a name listed here must exist, while a field that a type has beyond
    // these goes unnoticed.
    const std::pair<const char*, std::vector<const char*>> types[] = {
        {"Canvas", {"referenceResolution", "matchWidthOrHeight", "sortingOrder"}},
        {"RectTransform", {"anchor", "anchorMin", "anchorMax", "pivot", "size", "offset"}},
        {"TextLabel", {"text", "fontSize", "color", "alignment", "faceCamera"}},
        {"Image", {"color", "sprite", "fillAmount", "fillMethod"}},
        {"Button", {"interactable", "onClick"}},
        {"Camera", {"fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor"}},
        {"MeshRenderer", {"mesh", "color", "castShadows"}},
        {"Light", {"color", "intensity", "ambient", "shadows"}},
        {"SpriteRenderer", {"sprite", "color", "size"}},
        {"ParticleBurst", {"count", "duration", "speed", "color", "destroyWhenDone"}},
        {"WalkSwing", {"amplitude", "stepsPerSecond", "phase", "axis", "strideParameter"}},
        {"DoorSwing", {"openAngle", "swingSeconds", "axis", "openState"}},
    };
    for (const auto& [type, fields] : types) {
        const TypeInfo* info = Registry::Global().Find(type);
        // An ASSERT, since info is dereferenced next; the fields use EXPECT so that one run names
        // each missing one.
        ASSERT_NE(info, nullptr) << type;
        for (const char* f : fields) EXPECT_NE(info->FindField(f), nullptr) << type << "." << f;
    }
}

TEST(SceneFields, NamedValuesAndSprites) {
    World w;
    GameObject& o = w.scene().CreateObject("Timer");
    // The case of the name does not matter here: "radial" is taken for the choice that errors list
    // as "Radial".
    EXPECT_EQ(Read(o, "Image", "fillMethod", "radial"), "");
    EXPECT_EQ(Read(o, "Image", "sprite", "coin"), "");
    // Too large a value is no error: the read succeeds and stores the nearest end of the range.
    EXPECT_EQ(Read(o, "Image", "fillAmount", 1.5), "");
    const Image& img = *o.GetComponent<Image>();
    EXPECT_EQ(img.fillMethod, FillMethod::Radial);
    EXPECT_EQ(img.sprite.name, "coin");
    EXPECT_EQ(img.fillAmount, 1.0f);  // kept within 0..1
    // Null is a valid value that clears the sprite, here the "coin" set above.
    EXPECT_EQ(Read(o, "Image", "sprite", nullptr), "");
    EXPECT_TRUE(o.GetComponent<Image>()->sprite.empty());

    EXPECT_EQ(Read(o, "MeshRenderer", "mesh", "Capsule"), "");
    EXPECT_EQ(o.GetComponent<MeshRenderer>()->mesh, PrimitiveType::Capsule);
    EXPECT_EQ(Read(o, "TextLabel", "alignment", "Right"), "");
    EXPECT_EQ(o.GetComponent<TextLabel>()->alignment, TextAlignment::Right);
}

TEST(SceneFields, WrongValuesNameThePlaceAndTheChoices) {
    World w;
    GameObject& o = w.scene().CreateObject("Pad");
    // The choices are part of the compared text, so adding, renaming or reordering a primitive
    // changes this string.
    EXPECT_EQ(Read(o, "MeshRenderer", "mesh", "cube"),
              "test.json: /mesh: expected one of \"box\", \"cylinder\", \"sphere\", \"capsule\", \"plane\", \"quad\", "
              "got \"cube\"");
    EXPECT_EQ(Read(o, "Image", "sprite", 3), "test.json: /sprite: expected a sprite name or null, got 3");
    EXPECT_EQ(Read(o, "Image", "fillMethod", "Diagonal"),
              "test.json: /fillMethod: expected one of \"Horizontal\", \"Vertical\", \"Radial\", got \"Diagonal\"");
}

}  // namespace
