/*
 * Loads scene JSON into a fresh World and checks the object tree, fields, references and wake
 * order that result. The fixture tests share one scene file, while the others pass their JSON as
 * text together with a file name. Checks reach objects by path, where "/" steps down to a child
 * and "#n" picks among siblings of one name. Loading alone runs the wake hooks, so no test here
 * steps the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoaderTestTypes.h"
#include "platform/loop/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "support/TestSupport.h"

using namespace lc;
using namespace lc::test;

namespace {

// Compares each component with a tolerance, because a world position passes through float rotation
// and scaling and need not come out exact.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Same rotation, whichever sign the quaternion has.
void ExpectSameRotation(const Quat& a, const Quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

// Keeps the list's order and its duplicates, so comparing the result with a literal vector checks
// order and count along with the names. Each pointer is dereferenced and must not be null.
std::vector<std::string> Names(const std::vector<GameObject*>& list) {
    std::vector<std::string> out;
    for (GameObject* o : list) out.push_back(o->name);
    return out;
}

class SceneLoaderFull : public ::testing::Test {
protected:
    // Runs before each fixture test, so a change made by one, such as the value that onTap raises,
    // does not reach another.
    void SetUp() override { LoadSceneFile(world, Fixture("scenes/loader_full.json")); }
    // The path must name an existing object, since the result is handed back as a reference.
    GameObject& Get(const char* path) {
        GameObject* o = world.scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    World world;
};

}  // namespace

TEST_F(SceneLoaderFull, BuildsTheHierarchyInFileOrder) {
    EXPECT_EQ(Names(world.scene().roots()), (std::vector<std::string>{"Cafe", "Lamp"}));
    EXPECT_EQ(Names(world.scene().templates()), (std::vector<std::string>{"Customer"}));
    EXPECT_EQ(Names(Get("Cafe").children()), (std::vector<std::string>{"Desk", "Probe"}));
    // Siblings may share a name; all three stay separate objects, and the tests tell them apart by
    // index or by "#n".
    EXPECT_EQ(Names(Get("Cafe/Desk").children()), (std::vector<std::string>{"Slot", "Slot", "Slot"}));
    // Templates count too: Cafe, Desk, Probe, three Slots, Lamp and Bulb make eight, and Customer
    // with its Body makes ten.
    EXPECT_EQ(world.scene().objectCount(), 10u);
}

TEST_F(SceneLoaderFull, SetsTagsActiveFlagsAndTransforms) {
    EXPECT_EQ(Get("Cafe").tag, "Untagged");
    EXPECT_EQ(Get("Cafe/Desk").tag, "CashCollect");
    EXPECT_EQ(Get("Lamp").tag, "Door");

    // activeSelf is the object's own flag, while activeInHierarchy also depends on its ancestors.
    // Bulb is switched on itself but stays inactive because Lamp above it is off.
    EXPECT_FALSE(Get("Lamp").activeSelf());
    EXPECT_TRUE(Get("Lamp/Bulb").activeSelf());
    EXPECT_FALSE(Get("Lamp/Bulb").activeInHierarchy());
    EXPECT_FALSE(Get("Cafe/Desk/Slot#2").activeInHierarchy());
    EXPECT_TRUE(Get("Cafe/Desk/Slot#1").activeInHierarchy());

    const Transform& cafe = Get("Cafe").transform;
    ExpectNear(cafe.localPosition(), {1, 2, 3});
    ExpectNear(cafe.localScale(), {2, 2, 2});
    ExpectSameRotation(cafe.localRotation(), EulerToQuat({0, 90, 0}));
    const Transform& desk = Get("Cafe/Desk").transform;
    ExpectNear(desk.localPosition(), {0, 0, 0});
    ExpectNear(desk.localScale(), {1, 1, 1});
    ExpectSameRotation(desk.localRotation(), kIdentity);
    // (0, 0, 2) under the desk: doubled, turned from +Z to +X, moved to (1, 2, 3).
    ExpectNear(Get("Cafe/Desk/Slot#1").transform.position(), {5, 2, 3});
}

TEST_F(SceneLoaderFull, ReadsEveryKindOfField) {
    auto* probe = Get("Cafe/Probe").GetComponent<LoaderProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_DOUBLE_EQ(probe->weight, 0.125);
    // The accented letter checks that text outside ASCII comes through with the same bytes as this
    // literal.
    EXPECT_EQ(probe->label, "Café");
    EXPECT_EQ(probe->size, Vec2(1, 2));
    EXPECT_EQ(probe->offset, Vec3(1, 2, 3));
    EXPECT_EQ(probe->extents, Vec4(1, 2, 3, 4));
    EXPECT_EQ(probe->tint, (Color{1, 0.5f, 0.25f, 1}));
    // Compared exactly, so each loaded channel must be the very float that the literal gives, not
    // just one close to it.
    EXPECT_EQ(probe->glow, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    ExpectSameRotation(probe->turn, EulerToQuat({0, 90, 0}));
    // The numbers are out of order on purpose of the check: a list that was sorted while loading
    // would fail.
    EXPECT_EQ(probe->numbers, (std::vector<int>{3, 1, 2}));
}

TEST_F(SceneLoaderFull, ResolvesReferencesByPath) {
    auto* probe = Get("Cafe/Probe").GetComponent<LoaderProbe>();
    ASSERT_NE(probe, nullptr);
    GameObject& desk = Get("Cafe/Desk");
    // Three kinds of reference are filled from the file: target holds an object, anchor an
    // object's transform, and peer the LoaderTarget component on an object.
    EXPECT_EQ(probe->target.get(), desk.GetChild(1));
    EXPECT_EQ(probe->anchor.get(), &desk.transform);
    EXPECT_EQ(probe->peer.get(), desk.GetComponent<LoaderTarget>());
    EXPECT_FALSE(probe->spare);
    ASSERT_EQ(probe->list.size(), 4u);
    EXPECT_EQ(probe->list[0].get(), &Get("Cafe"));
    // An unset entry still takes its place in the list, so the entries after it keep their
    // indexes.
    EXPECT_FALSE(probe->list[1]);
    // A reference may also lead into a template, which is looked up with FindTemplate instead of
    // Find.
    EXPECT_EQ(probe->list[2].get(), world.scene().FindTemplate("Customer/Body"));
    EXPECT_EQ(probe->list[3].get(), desk.GetChild(2));
}

TEST_F(SceneLoaderFull, BindsButtonCallsAndComponentFlags) {
    GameObject& probeObject = Get("Cafe/Probe");
    auto* probe = probeObject.GetComponent<LoaderProbe>();
    ASSERT_NE(probe, nullptr);
    auto* desk = Get("Cafe/Desk").GetComponent<LoaderTarget>();
    // Still 40 before Invoke: loading binds the button call without running it. The call then adds
    // 5, giving 45.
    EXPECT_EQ(desk->value, 40);
    EXPECT_TRUE(probe->onTap.Invoke());
    EXPECT_EQ(desk->value, 45);

    EXPECT_TRUE(probe->enabled());
    // The enabled flag belongs to the component, not the object: this one is off while the probe
    // beside it stays on.
    auto* spareTarget = probeObject.GetComponent<LoaderTarget>();
    ASSERT_NE(spareTarget, nullptr);
    EXPECT_FALSE(spareTarget->enabled());
}

TEST_F(SceneLoaderFull, KeepsTemplatesAsleep) {
    GameObject* customer = world.scene().FindTemplate("Customer");
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(customer->isTemplate());
    EXPECT_FALSE(customer->activeInHierarchy());
    EXPECT_EQ(customer->tag, "Customer");
    GameObject* body = world.scene().FindTemplate("Customer/Body");
    ASSERT_NE(body, nullptr);
    // The template mark covers the whole subtree, not only its top object.
    EXPECT_TRUE(body->isTemplate());
    ExpectNear(body->transform.localPosition(), {0, 1, 0});
}

// Standard JSON has no comments, so this covers both comment styles before, inside and after the
// document, including one between a key and its value.
TEST(SceneLoader, AcceptsCommentsEverywhere) {
    World w;
    LoadSceneText(w, R"(// a line comment first
        /* a block
           comment */ {
          "objects": [ // the roots
            {"name": /* inline */ "A"}
          ] /* trailing */
        }
        // and one at the end)",
                  "comments.json");
    ASSERT_EQ(w.scene().roots().size(), 1u);
    EXPECT_EQ(w.scene().roots()[0]->name, "A");
}

// Both lists may be missing or empty, and neither case leaves an object behind.
TEST(SceneLoader, EmptyListsAndDocumentLoadNothing) {
    for (const char* text : {"{}", R"({"objects": [], "templates": []})"}) {
        World w;
        LoadSceneText(w, text, "empty.json");
        EXPECT_EQ(w.scene().objectCount(), 0u) << text;
    }
}

// The keys are deliberately not alphabetical: a parser that keeps object keys in a sorted map
// would set alpha, mid, zeta and fail here.
TEST(SceneLoader, ReadsFieldsInFileOrder) {
    World w;
    LoadSceneText(w, R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderOrder", "zeta": 1, "alpha": 2, "mid": 3}]}]})",
                  "order.json");
    auto* order = w.scene().Find("A")->GetComponent<LoaderOrder>();
    EXPECT_EQ(order->setOrder, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(SceneLoader, WakesInSceneOrderOnceEveryFieldIsSet) {
    World w;
    // First's peer lies later in the file; its value must be set when First wakes.
    LoadSceneText(w, R"({
      "objects": [
        {"name": "First", "components": [{"type": "LoaderProbe", "peer": "Last"}],
         "children": [{"name": "Child", "components": [{"type": "LoaderProbe", "peer": "Last"}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "LoaderProbe"}]},
        {"name": "Off", "components": [{"type": "LoaderProbe", "enabled": false}]},
        {"name": "Last", "components": [{"type": "LoaderTarget", "value": 99}, {"type": "LoaderProbe"}]}
      ],
      "templates": [{"name": "Sleeper", "components": [{"type": "LoaderProbe"}]}]
    })",
                  "hooks.json");
    // Awake and OnEnable run together for one object before the next, with a parent ahead of its
    // child. Hidden is inactive and Sleeper is a template, so neither logs a line. Off sits on an
    // active object with its component disabled, so it gets Awake but no OnEnable.
    EXPECT_EQ(w.services().Get<HookLog>().lines,
              (std::vector<std::string>{"Awake First", "OnEnable First", "Awake Child", "OnEnable Child", "Awake Off",
                                        "Awake Last", "OnEnable Last"}));
    for (const char* path : {"First", "First/Child"}) {
        auto* probe = w.scene().Find(path)->GetComponent<LoaderProbe>();
        EXPECT_EQ(probe->peerValueAtAwake, 99) << path;
        EXPECT_EQ(probe->peerValueAtEnable, 99) << path;
    }
}

TEST(SceneLoader, TemplateReferencesFollowTheCopy) {
    World w;
    LoadSceneText(w, R"({
      "objects": [{"name": "Cafe"}],
      "templates": [
        {"name": "Customer",
         "components": [
           {"type": "LoaderTarget", "value": 1},
           {"type": "LoaderProbe",
            "target": "templates/Customer/Body",
            "anchor": "templates/Customer/Body",
            "peer": "templates/Customer",
            "spare": "Cafe",
            "list": ["templates/Customer", "Cafe"],
            "onTap": {"target": "templates/Customer", "component": "LoaderTarget", "operation": "Add",
                      "argument": 10}}],
         "children": [{"name": "Body"}]}
      ]
    })",
                  "copy.json");
    GameObject& original = *w.scene().FindTemplate("Customer");
    // Copying must turn each reference that points inside the template into one to the matching
    // part of the copy. Otherwise a spawned customer would act on the sleeping template.
    GameObject& copy = w.scene().Instantiate(original, Vec3(0), kIdentity);
    GameObject* body = copy.GetChild(0);
    ASSERT_NE(body, nullptr);
    auto* probe = copy.GetComponent<LoaderProbe>();
    ASSERT_NE(probe, nullptr);

    EXPECT_EQ(probe->target.get(), body);
    EXPECT_EQ(probe->anchor.get(), &body->transform);
    EXPECT_EQ(probe->peer.get(), copy.GetComponent<LoaderTarget>());
    ASSERT_EQ(probe->list.size(), 2u);
    EXPECT_EQ(probe->list[0].get(), &copy);
    // Objects outside the template stay what they were.
    GameObject* cafe = w.scene().Find("Cafe");
    EXPECT_EQ(probe->spare.get(), cafe);
    EXPECT_EQ(probe->list[1].get(), cafe);

    EXPECT_TRUE(probe->onTap.Invoke());
    // The copy starts with the template's 1 and adds 10, giving 11. The original still holds 1, so
    // the button's target was moved to the copy as well.
    EXPECT_EQ(copy.GetComponent<LoaderTarget>()->value, 11);
    EXPECT_EQ(original.GetComponent<LoaderTarget>()->value, 1);
}

TEST(SceneLoader, ReferencesLeadIntoTheirOwnFile) {
    World w;
    LoadSceneText(w, R"({"objects": [{"name": "Cafe"}]})", "first.json");
    LoadSceneText(w, R"({"objects": [
        {"name": "Cafe", "children": [{"name": "Desk"}]},
        {"name": "Probe", "components": [{"type": "LoaderProbe", "target": "Cafe/Desk", "spare": "Cafe"}]}]})",
                  "second.json");
    // Roots from both loads share one list in load order: the first Cafe, the second Cafe, then
    // Probe. The index picks the second Cafe, which its name alone could not.
    ASSERT_EQ(w.scene().roots().size(), 3u);
    GameObject* secondCafe = w.scene().roots()[1];
    auto* probe = w.scene().Find("Probe")->GetComponent<LoaderProbe>();
    EXPECT_EQ(probe->spare.get(), secondCafe);
    EXPECT_EQ(probe->target.get(), secondCafe->GetChild(0));
}

TEST(SceneLoader, TakesHierarchiesNearTheNestingLimit) {
    // Each object level costs two levels of JSON (its "children" array and the object).
    constexpr int kLevels = 60;
    std::string text = R"({"objects": [)";
    // Every pass opens an object and its "children" array. With the outer object and the "objects"
    // array, 60 levels nest 2 + 60 * 2 = 122 deep.
    for (int i = 0; i < kLevels; ++i) text += R"({"name": "L", "children": [)";
    for (int i = 0; i < kLevels; ++i) text += "]}";
    text += "]}";
    World w;
    LoadSceneText(w, text, "deep.json");
    EXPECT_EQ(w.scene().objectCount(), static_cast<std::size_t>(kLevels));
    // Ends up with 60 names joined by 59 slashes, so finding it proves that the deepest object
    // exists.
    std::string path = "L";
    for (int i = 1; i < kLevels; ++i) path += "/L";
    EXPECT_NE(w.scene().Find(path), nullptr);
}
