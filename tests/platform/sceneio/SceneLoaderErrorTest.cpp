/*
 * Feeds broken scene text to the loader, pins the exact message it answers with, then checks what
 * the World holds afterwards. The table test goes through syntax, shape, field and reference
 * mistakes; its helpers build a good cafe scene around one bad field, so an expected message is a
 * fixed JSON pointer plus a tail. The remaining tests cover the depth limit, a missing file,
 * loading again after a failure, and a component that throws by itself. Hook calls are read from
 * the World's HookLog, where an empty log shows that no probe woke.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoaderTestTypes.h"
#include "platform/loop/World.h"
#include "platform/sceneio/SceneDocument.h"
#include "platform/sceneio/SceneLoader.h"
#include "support/TestSupport.h"

using namespace lc;
using namespace lc::test;

namespace {

// One row of the table: a label for the failure trace, the file's whole text, and the whole
// message expected, compared character for character.
struct BadFile {
    const char* what;
    std::string text;
    std::string message;
};

// A valid cafe with one probe whose component body is `probe` (after its
// "type"): most bad files differ from a good one in a single field.
std::string WithProbe(const std::string& probe) {
    // The text is spliced in after a comma, so `probe` must hold at least one "key": value pair;
    // "count": 2.5 gives {"type": "LoaderProbe", "count": 2.5}. Desk comes first and carries a
    // LoaderTarget, so that references and button calls have something valid to point at. Moving
    // either child changes the pointer in kProbe.
    return R"({"objects": [{"name": "Cafe", "children": [
        {"name": "Desk", "components": [{"type": "LoaderTarget"}]},
        {"name": "Probe", "components": [{"type": "LoaderProbe", )" +
           probe + "}]}]}]}";
}

// `body` is the inside of the onTap object, so mistakes in it are reported under kProbe +
// "/onTap".
std::string Tap(const std::string& body) { return WithProbe(R"("onTap": {)" + body + "}"); }

// Where WithProbe puts the component: Cafe is root 0, Probe its child 1 after Desk, and the
// LoaderProbe that object's component 0. "bad.json" is the name LoadError hands to the loader.
const std::string kProbe = "bad.json: /objects/0/children/1/components/0";

// Turns the outcome of a load into text that can be compared. An exception of another type than
// SceneError is not caught here and fails the calling test.
std::string LoadError(World& w, const std::string& text) {
    try {
        LoadSceneText(w, text, "bad.json");
    } catch (const SceneError& e) {
        return e.what();
    }
    // Equal to no expected message, so a bad file that loads shows up as a plain mismatch.
    return "(loaded without an error)";
}

}  // namespace

TEST(SceneLoaderErrors, EachBadFileStopsWithOneLineThatNamesThePlace) {
    // Some rows turn on exact numbers. 1e999 overflows even a double and is stopped by the parser,
    // with line and column; 1e39 parses, but is past a float's 3.4e38, so the field reports it
    // with a pointer. 3000000000 is above 2147483647, the largest 32-bit int. In a pointer "~"
    // becomes "~0" and "/" becomes "~1", hence a~1b~0c. The long label is cut after 77 characters,
    // and the three dots bring it to 80. Cafe has a single Desk, so Desk#1 is already past the
    // end.
    const BadFile cases[] = {
        {"syntax error", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         "bad.json: line 3, column 18: syntax error while parsing object key - unexpected '}'; "
         "expected string literal"},
        {"empty file", "",
         "bad.json: line 1, column 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"text after the top-level value", "{} {}",
         "bad.json: line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of input"},
        {"unclosed comment", "{\"objects\": []} /* open",
         "bad.json: line 1, column 24: syntax error while parsing value - invalid comment; missing closing '*/'; "
         "last read: '\"objects\": []} /* open'; expected end of input"},
        {"number too big for JSON", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         "bad.json: line 1, column 45: number overflow parsing '1e999'"},
        {"top level not an object", "[]",
         R"(bad.json: expected an object {"objects": [...], "templates": [...]}, got [])"},
        {"unknown top-level key", R"({"objets": []})",
         R"(bad.json: /objets: unknown key "objets" (expected objects, templates))"},
        {"objects not a list", R"({"objects": {"name": "A"}})",
         R"(bad.json: /objects: expected an array of objects, got {"name":"A"})"},
        {"object not an object", R"({"objects": ["A"]})",
         R"(bad.json: /objects/0: expected an object {"name": ...}, got "A")"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": [1, 0, 0]}]})",
         R"(bad.json: /objects/0/colour: unknown key "colour" (expected name, tag, active, position, rotation, )"
         R"(scale, components, children))"},
        {"missing name", R"({"objects": [{"name": "A", "children": [{"tag": "Door"}]}]})",
         R"(bad.json: /objects/0/children/0: missing "name")"},
        {"empty name", R"({"objects": [{"name": ""}]})",
         R"(bad.json: /objects/0/name: expected a non-empty name without "/", got "")"},
        {"slash in a name", R"({"templates": [{"name": "Pay/Slot"}]})",
         R"(bad.json: /templates/0/name: expected a non-empty name without "/", got "Pay/Slot")"},
        {"name not a string", R"({"objects": [{"name": 4}]})",
         R"(bad.json: /objects/0/name: expected a non-empty name without "/", got 4)"},
        {"root named templates", R"({"objects": [{"name": "templates"}]})",
         R"(bad.json: /objects/0/name: a root may not be named "templates": paths starting with it lead to templates)"},
        {"duplicate key", R"({"objects": [{"name": "A", "active": true, "active": false}]})",
         R"(bad.json: /objects/0/active: duplicate key "active")"},
        {"active not a flag", R"({"objects": [{"name": "A", "active": "yes"}]})",
         R"(bad.json: /objects/0/active: expected true or false, got "yes")"},
        {"tag not a string", R"({"objects": [{"name": "A", "tag": null}]})",
         R"(bad.json: /objects/0/tag: expected a string, got null)"},
        {"short position", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         R"(bad.json: /objects/0/position: expected an array of 3 numbers, got [1,2])"},
        {"rotation with a word", R"({"objects": [{"name": "A", "rotation": [0, "ninety", 0]}]})",
         R"(bad.json: /objects/0/rotation/1: expected a number, got "ninety")"},
        {"children not a list", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})",
         R"(bad.json: /objects/0/children: expected an array of objects, got {"name":"B"})"},
        {"components not a list", R"({"objects": [{"name": "A", "components": {"type": "LoaderTarget"}}]})",
         R"(bad.json: /objects/0/components: expected an array of components, got {"type":"LoaderTarget"})"},
        {"component not an object", R"({"objects": [{"name": "A", "components": ["LoaderTarget"]}]})",
         R"(bad.json: /objects/0/components/0: expected a component {"type": ...}, got "LoaderTarget")"},
        {"component without type", R"({"objects": [{"name": "A", "components": [{"value": 1}]}]})",
         R"(bad.json: /objects/0/components/0: missing "type")"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "LoaderTargit"}]}]})",
         R"(bad.json: /objects/0/components/0/type: expected a registered component type, got "LoaderTargit")"},
        {"enabled not a flag", R"({"objects": [{"name": "A", "components": [{"type": "LoaderTarget", "enabled": 1}]}]})",
         R"(bad.json: /objects/0/components/0/enabled: expected true or false, got 1)"},
        {"unknown field", WithProbe(R"("speeed": 2)"), kProbe + R"(/speeed: unknown field "speeed" of LoaderProbe)"},
        {"field name escaped in the pointer", WithProbe(R"("a/b~c": 2)"),
         kProbe + R"(/a~1b~0c: unknown field "a/b~c" of LoaderProbe)"},
        {"control character kept on one line", WithProbe(R"("x\ny": 2)"),
         kProbe + R"(/x\u000ay: unknown field "x\u000ay" of LoaderProbe)"},
        {"word for an integer", WithProbe(R"("count": "four")"), kProbe + R"(/count: expected an integer, got "four")"},
        {"fraction for an integer", WithProbe(R"("count": 2.5)"), kProbe + R"(/count: expected an integer, got 2.5)"},
        {"integer out of range", WithProbe(R"("count": 3000000000)"),
         kProbe + R"(/count: expected a 32-bit integer, got 3000000000)"},
        {"huge unsigned integer", WithProbe(R"("count": 18446744073709551615)"),
         kProbe + R"(/count: expected a 32-bit integer, got 18446744073709551615)"},
        {"number too big for a float", WithProbe(R"("speed": 1e39)"),
         kProbe + R"(/speed: expected a number between -3.4e38 and 3.4e38, got 1e+39)"},
        {"flag given as a number", WithProbe(R"("flag": 0)"), kProbe + R"(/flag: expected true or false, got 0)"},
        {"colour with five parts", WithProbe(R"("tint": [1, 1, 1, 1, 1])"),
         kProbe + R"(/tint: expected a colour [r, g, b] or [r, g, b, a], got [1,1,1,1,1])"},
        {"bad element of a list", WithProbe(R"("numbers": [1, true, 3])"),
         kProbe + R"(/numbers/1: expected an integer, got true)"},
        {"long value cut short", WithProbe(R"("label": [1111111111, 2222222222, 3333333333, 4444444444, 5555555555, 6666666666, 7777777777, 8888888888])"),
         kProbe + R"(/label: expected a string, got [1111111111,2222222222,3333333333,4444444444,5555555555,6666666666,7777777777...)"},
        {"unknown path", WithProbe(R"("target": "Cafe/Till")"), kProbe + R"(/target: unknown path "Cafe/Till")"},
        {"sibling index past the end", WithProbe(R"("target": "Cafe/Desk#1")"),
         kProbe + R"(/target: unknown path "Cafe/Desk#1")"},
        {"empty path segment", WithProbe(R"("target": "Cafe//Desk")"),
         kProbe + R"(/target: unknown path "Cafe//Desk")"},
        {"unknown template path", WithProbe(R"("list": ["Cafe", "templates/Customer"])"),
         kProbe + R"(/list/1: unknown path "templates/Customer")"},
        {"reference not a path", WithProbe(R"("anchor": 3)"), kProbe + R"(/anchor: expected an object path or null, got 3)"},
        {"object lacking the referenced type", WithProbe(R"("peer": "Cafe")"),
         kProbe + R"(/peer: the object "Cafe" has no LoaderTarget)"},
        {"button call on an unknown operation",
         Tap(R"("target": "Cafe/Desk", "component": "LoaderTarget", "operation": "Explode")"),
         kProbe + R"(/onTap/operation: expected an operation of LoaderTarget, got "Explode")"},
        {"button call with a word for an integer",
         Tap(R"("target": "Cafe/Desk", "component": "LoaderTarget", "operation": "Add", "argument": "five")"),
         kProbe + R"(/onTap/argument: expected an integer, got "five")"},
        {"button call without its argument",
         Tap(R"("target": "Cafe/Desk", "component": "LoaderTarget", "operation": "Add")"),
         kProbe + R"(/onTap: missing "argument": the operation takes an integer)"},
        {"button call with an argument the operation does not take",
         Tap(R"("target": "Cafe/Desk", "component": "LoaderTarget", "operation": "Reset", "argument": 3)"),
         kProbe + R"(/onTap/argument: expected no argument for this operation, got 3)"},
        {"button call on a component the target lacks",
         Tap(R"("target": "Cafe/Desk", "component": "LoaderProbe", "operation": "Reset")"),
         kProbe + R"(/onTap/component: the object "Cafe/Desk" has no LoaderProbe)"},
        {"button call to an unknown path",
         Tap(R"("target": "Cafe/Till", "component": "LoaderTarget", "operation": "Reset")"),
         kProbe + R"(/onTap/target: unknown path "Cafe/Till")"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // A new World for each row keeps the leftovers of one failure from hiding or causing
        // another.
        World w;
        // Made before the load, so that the checks below tell a loader that removes its own
        // objects from one that empties the scene.
        GameObject& existing = w.scene().CreateObject("Existing");
        EXPECT_EQ(LoadError(w, c.text), c.message);
        // Nothing of the file stays, and nothing of it woke.
        EXPECT_EQ(w.scene().roots(), std::vector<GameObject*>{&existing});
        // Templates are listed apart from the roots, so the check on roots would not notice one
        // left behind.
        EXPECT_TRUE(w.scene().templates().empty());
        // The one object is Existing; the count would also show an object left behind that no list
        // of roots reaches.
        EXPECT_EQ(w.scene().objectCount(), 1u);
        EXPECT_TRUE(w.services().Get<HookLog>().lines.empty());
    }
}

TEST(SceneLoaderErrors, NestingDeeperThanTheLimitIsRefused) {
    // The top level and "objects" are two levels; the arrays inside fill the
    // rest, and the first one past the limit is named.
    std::string text = R"({"objects": )";
    std::string pointer = "/objects";
    // With the limit at 128 this adds 127 arrays, for levels 2 to 128; the "[]" appended at the
    // load is level 129. None of the 127 is closed, so the depth has to be refused before the
    // parser meets the end of the text, or the message would be a syntax error.
    for (std::size_t level = 2; level <= kSceneMaxDepth; ++level) text += "[";
    // The "objects" array itself is level 2 and needs no index, so the steps start at level 3: 127
    // times "/0" leads to level 129.
    for (std::size_t level = 3; level <= kSceneMaxDepth + 1; ++level) pointer += "/0";
    World w;
    EXPECT_EQ(LoadError(w, text + "[]"), "bad.json: " + pointer + ": nested deeper than 128 levels");
    EXPECT_EQ(w.scene().objectCount(), 0u);
}

TEST(SceneLoaderErrors, AFileThatCannotBeReadIsNamed) {
    World w;
    // The message must repeat the path just as it was passed, so the expected text is built from
    // the same string.
    const std::string path = Fixture("scenes/no_such_scene.json");
    try {
        LoadSceneFile(w, path);
        // Without this a load that threw nothing would pass the test unnoticed.
        FAIL() << "loaded a missing file";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": cannot open the file: No such file or directory");
    }
}

TEST(SceneLoaderErrors, AWorldStaysUsableAfterABadFile) {
    World w;
    // The message is dropped, since the table already checks it; what counts here is the state
    // this failure leaves in w.
    LoadError(w, WithProbe(R"("target": "Cafe/Till")"));
    LoadSceneText(w, R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe"}]}]})", "good.json");
    // The log spans both loads, so the exact list also shows that the failed file's Probe did not
    // wake late, along with A.
    EXPECT_EQ(w.services().Get<HookLog>().lines, (std::vector<std::string>{"Awake A", "OnEnable A"}));
    // Objects made by code after the failure wake at once again.
    w.scene().CreateObject("B").AddComponent<LoaderProbe>();
    // Awake is logged before OnEnable, so this last line shows that both hooks ran inside
    // AddComponent, without a frame in between.
    EXPECT_EQ(w.services().Get<HookLog>().lines.back(), "OnEnable B");
}

// Here the file is well formed and the exception comes from a component's own setter, so it
// reaches the caller as a std::runtime_error.
TEST(SceneLoaderErrors, AComponentFailingDuringTheRealLoadLeavesNothingAwake) {
    World w;
    // Must be in place before the load: SetArmed looks for it at the moment the field is set.
    w.services().Set(std::make_unique<FragileWorld>());
    // A is sound and stands before B, so the load fails with a good object beside the broken one;
    // A must not wake either.
    const std::string text = R"({"objects": [
        {"name": "A", "components": [{"type": "LoaderFragile"}]},
        {"name": "B", "components": [{"type": "LoaderFragile", "armed": true}]}]})";
    EXPECT_THROW(LoadSceneText(w, text, "fragile.json"), std::runtime_error);
    EXPECT_TRUE(w.services().Get<HookLog>().lines.empty());
    // Roots may still be listed right after the throw, but they must be inactive, so that no hook
    // of theirs runs.
    for (GameObject* o : w.scene().roots()) EXPECT_FALSE(o->activeInHierarchy()) << o->name;
    // One frame is allowed for clearing away what the failed load left; after it the count must be
    // zero.
    w.RunFrames(1);
    EXPECT_EQ(w.scene().objectCount(), 0u);

    // FragileWorld is still set; C loads because it leaves "armed" out.
    LoadSceneText(w, R"({"objects": [{"name": "C", "components": [{"type": "LoaderFragile"}]}]})", "good.json");
    // A single line, as LoaderFragile logs from Awake alone; a late wake of A or B would add
    // another.
    EXPECT_EQ(w.services().Get<HookLog>().lines, std::vector<std::string>{"Awake C"});
}
