/*
 * Reads AudioSource fields from JSON through the Registry and checks the stored values and the
 * error texts. The SceneFields fixture owns a World with one source; Read finds a field by name
 * and runs its reader on that source, and ErrorOf wraps Read to turn a SceneError into its text.
 * The place named in an error comes from the path parts that Read pushes onto a FileContext first.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"

using namespace lc;
using nlohmann::json;

namespace {

// Fails the way the scene loader does: file, place, what was expected.
class FileContext : public LoadContext {
public:
    // The value is printed as JSON, so a string keeps its quotes in the message while a number
    // stands bare.
    [[noreturn]] void Fail(const std::string& expected, const json& got) const override {
        throw SceneError("cafe.json: " + pointer() + ": expected " + expected + ", got " + got.dump());
    }
    [[noreturn]] void FailMessage(const std::string& message) const override {
        throw SceneError("cafe.json: " + pointer() + ": " + message);
    }
    GameObject& Resolve(const std::string& path) const override { throw SceneError("no object " + path); }
};

struct SceneFields : ::testing::Test {
    World world;
    // Must stay below world: members are built in order, and the source lives in that world's
    // scene.
    AudioSource& source = world.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    const TypeInfo* type = Registry::Global().Find("AudioSource");

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Read(const std::string& field, const json& value) {
        ASSERT_NE(type, nullptr);
        const FieldInfo* f = type->FindField(field);
        ASSERT_NE(f, nullptr) << field;
        FileContext ctx;
        ctx.Push("objects");
        ctx.Push(std::size_t{0});
        ctx.Push("components");
        ctx.Push(std::size_t{0});
        ctx.Push(field);
        f->read(source, value, ctx);
    }
    // An empty result means the read went through, as the messages FileContext builds begin with
    // the file name.
    std::string ErrorOf(const std::string& field, const json& value) {
        try {
            Read(field, value);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(SceneFields, EveryFieldIsRead) {
    Read("clip", "cash");
    Read("volume", 0.25);
    Read("loop", true);
    Read("playOnAwake", true);
    Read("backdrop", true);
    EXPECT_TRUE(source.backdrop);
    EXPECT_EQ(source.clip.name, "cash");
    EXPECT_FLOAT_EQ(source.volume, 0.25f);
    EXPECT_TRUE(source.loop);
    EXPECT_TRUE(source.playOnAwake);
    // Null is the way to clear a clip: it removes the name read above.
    Read("clip", nullptr);
    EXPECT_TRUE(source.clip.empty());
}

TEST_F(SceneFields, ABadClipIsRefusedWithTheKnownNames) {
    const std::string known =
        "a known clip name (coin, chime, purchase, whoosh, click, upgrade, pop, door, cash, step, tap, music, "
        "ambience) or null";
    struct Case {
        json value;
        std::string got;
    };
    // Names are matched by case, and an empty string is refused even though null is accepted.
    const Case cases[] = {{"coins", "\"coins\""}, {"Coin", "\"Coin\""}, {"", "\"\""}, {3, "3"}, {json::array(), "[]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.got);
        EXPECT_EQ(ErrorOf("clip", c.value),
                  "cafe.json: /objects/0/components/0/clip: expected " + known + ", got " + c.got);
    }
    // None of the refused reads touched the clip.
    EXPECT_TRUE(source.clip.empty());
}

TEST_F(SceneFields, OtherFieldsKeepTheirTypes) {
    EXPECT_NE(ErrorOf("volume", "loud"), "");
    // A number is not taken for a boolean, not even 1.
    EXPECT_NE(ErrorOf("loop", 1), "");
    EXPECT_NE(ErrorOf("playOnAwake", "yes"), "");
    EXPECT_NE(ErrorOf("backdrop", "music"), "");
    // An unknown field is reported by a null result, not by an exception.
    EXPECT_EQ(type->FindField("pitch"), nullptr);
}
