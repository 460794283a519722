// A copy made from a template in the storage a destroyed copy left behind
// must be the copy a fresh heap would have given: the template's values,
// references inside the new tree, each hook once, and nothing reachable
// through the handles of the one that went. (Run these under the
// sanitizers too: a reused block read after its old owner's teardown, or a
// block never given back, shows there.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sceneio/Registry.h"

using namespace lc;

namespace {

std::vector<std::string>* gJournal = nullptr;

void Note(const std::string& who, const char* hook) {
    if (gJournal) gJournal->push_back(who + "." + hook);
}

// Scene-set values, a reference inside its tree and one outside, and
// runtime state the game piles up while the copy lives.
class Walker : public Component {
public:
    std::string label;
    float speed = 1.0f;
    Ref<GameObject> hand;
    Ref<Walker> peer;
    Ref<GameObject> door;
    std::vector<Ref<GameObject>> stops;

    Walker() = default;
    // Like the game's components: a copy takes the scene's values only.
    Walker(const Walker& other)
        : Component(other), label(other.label), speed(other.speed), hand(other.hand), peer(other.peer),
          door(other.door), stops(other.stops) {}

    int updates = 0;
    std::vector<int> visited;

    static void Describe(Fields<Walker>& f) {
        f.field("label", &Walker::label);
        f.field("speed", &Walker::speed);
        f.field("hand", &Walker::hand);
        f.field("peer", &Walker::peer);
        f.field("door", &Walker::door);
        f.field("stops", &Walker::stops);
    }
    void Awake() override { Note(label, "Awake"); }
    void OnEnable() override { Note(label, "OnEnable"); }
    void Start() override { Note(label, "Start"); }
    void Update() override {
        ++updates;
        visited.push_back(updates);
    }
    void OnDisable() override { Note(label, "OnDisable"); }
    void OnDestroy() override { Note(label, "OnDestroy"); }
};
LC_REGISTER_COMPONENT(Walker)

struct Cafe {
    World w;
    GameObject* door = nullptr;
    GameObject* tmpl = nullptr;

    // Customer { Walker, BoxCollider } with Hand { Walker } and a hidden Bag.
    Cafe() {
        door = &w.scene().CreateObject("Door");
        tmpl = &w.scene().CreateTemplate("Customer");
        tmpl->tag = "Customer";
        GameObject& hand = w.scene().CreateObject("Hand", tmpl);
        hand.transform.SetLocalPosition(Vec3(0.5f, 1, 0));
        GameObject& bag = w.scene().CreateObject("Bag", tmpl);
        bag.SetActive(false);
        Walker& body = tmpl->AddComponent<Walker>();
        Walker& handWalker = hand.AddComponent<Walker>();
        tmpl->AddComponent<BoxCollider>().SetTrigger(true);
        body.label = "body";
        body.speed = 3.5f;
        body.hand.Reset(&hand);
        body.peer.Reset(&handWalker);
        body.door.Reset(door);
        body.stops = {Ref<GameObject>(&bag), Ref<GameObject>(door)};
        handWalker.label = "hand";
        handWalker.peer.Reset(&body);
    }

    GameObject& Copy() { return w.scene().Instantiate(*tmpl, Vec3(2, 0, 0), kIdentity); }
};

// What a test can see of a copy, through its own tree.
void ExpectLikeTheTemplate(GameObject& copy, GameObject& door, float speed = 3.5f) {
    SCOPED_TRACE(copy.name);
    EXPECT_EQ(copy.name, "Customer(Clone)");
    EXPECT_EQ(copy.tag, "Customer");
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(copy.destroyPending());
    ASSERT_EQ(copy.childCount(), 2u);
    GameObject& hand = *copy.GetChild(0);
    GameObject& bag = *copy.GetChild(1);
    EXPECT_EQ(hand.name, "Hand");
    EXPECT_EQ(hand.parent(), &copy);
    EXPECT_EQ(hand.childCount(), 0u);
    EXPECT_EQ(hand.transform.localPosition(), Vec3(0.5f, 1, 0));
    EXPECT_EQ(hand.tag, "Untagged");
    EXPECT_FALSE(bag.activeSelf());
    EXPECT_EQ(copy.transform.position(), Vec3(2, 0, 0));
    ASSERT_EQ(copy.components().size(), 2u);
    ASSERT_EQ(hand.components().size(), 1u);
    EXPECT_EQ(bag.components().size(), 0u);
    Walker* body = copy.GetComponent<Walker>();
    Walker* handWalker = hand.GetComponent<Walker>();
    ASSERT_TRUE(body && handWalker);
    EXPECT_TRUE(body->enabled());
    EXPECT_EQ(body->label, "body");
    EXPECT_EQ(body->speed, speed);
    EXPECT_EQ(body->hand.get(), &hand);
    EXPECT_EQ(body->peer.get(), handWalker);
    EXPECT_EQ(body->door.get(), &door);
    ASSERT_EQ(body->stops.size(), 2u);
    EXPECT_EQ(body->stops[0].get(), &bag);
    EXPECT_EQ(body->stops[1].get(), &door);
    EXPECT_EQ(handWalker->peer.get(), body);
    EXPECT_EQ(body->updates, 0);
    EXPECT_TRUE(body->visited.empty());
    EXPECT_NE(copy.GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(copy.scene().Get(copy.handle()), &copy);
}

}  // namespace

TEST(SceneReuse, AReusedCopyIsTheCopyAFreshOneWouldBe) {
    Cafe cafe;
    std::vector<std::string> journal;
    gJournal = &journal;
    Scene& scene = cafe.w.scene();

    GameObject& first = cafe.Copy();
    cafe.w.RunFrames(3);
    // The copy lives: its values change, its tree too.
    Walker& body = *first.GetComponent<Walker>();
    body.speed = 9;
    body.label = "a label long enough to sit outside the string itself";
    body.hand = nullptr;
    body.stops.push_back(Ref<GameObject>(cafe.door));
    first.tag = "Leaving";
    first.name = "Renamed";
    first.GetChild(1)->SetActive(true);
    first.GetChild(0)->transform.SetLocalPosition(Vec3(7));
    scene.CreateObject("Extra", first.GetChild(0));
    first.AddComponent<CapsuleCollider>();
    const std::vector<ObjectHandle> old{first.handle(), first.GetChild(0)->handle(), first.GetChild(1)->handle()};
    Ref<Walker> oldBody(&body);
    Ref<Transform> oldHand(&first.GetChild(0)->transform);
    const std::size_t liveBefore = scene.objectCount();
    scene.Destroy(first);
    cafe.w.RunFrames(1);
    EXPECT_EQ(scene.objectCount(), liveBefore - 4);
    ASSERT_EQ(scene.spareObjectCount(), 4u);
    EXPECT_EQ(scene.spareComponentCount(), 4u);

    journal.clear();
    GameObject& again = cafe.Copy();
    EXPECT_EQ(scene.spareObjectCount(), 1u) << "the copy took three of the four objects left";
    EXPECT_EQ(scene.spareComponentCount(), 1u) << "and its three components' storage";
    ExpectLikeTheTemplate(again, *cafe.door);
    EXPECT_EQ(journal, (std::vector<std::string>{"body.Awake", "body.OnEnable", "hand.Awake", "hand.OnEnable"}));
    for (const ObjectHandle& h : old) EXPECT_FALSE(scene.IsAlive(h));
    EXPECT_FALSE(oldBody);
    EXPECT_FALSE(oldHand);
    EXPECT_NE(again.handle(), old[0]);

    // A second copy while the first lives comes from the heap: the same.
    GameObject& fresh = cafe.Copy();
    ExpectLikeTheTemplate(fresh, *cafe.door);
    journal.clear();
    cafe.w.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"body.Start", "hand.Start", "body.Start", "hand.Start"}));
    EXPECT_EQ(again.GetComponent<Walker>()->updates, 1);
    EXPECT_EQ(fresh.GetComponent<Walker>()->updates, 1);
    gJournal = nullptr;
}

TEST(SceneReuse, SparesAreNoPartOfTheScene) {
    Cafe cafe;
    Scene& scene = cafe.w.scene();
    const std::size_t door = scene.objectCount();  // and the template's three
    GameObject& copy = cafe.Copy();
    cafe.w.RunFrames(1);
    scene.Destroy(copy);
    cafe.w.RunFrames(1);
    ASSERT_GT(scene.spareObjectCount(), 0u);
    EXPECT_EQ(scene.objectCount(), door);
    EXPECT_EQ(scene.roots(), (std::vector<GameObject*>{cafe.door}));
    EXPECT_EQ(scene.Find("Customer(Clone)"), nullptr);
    EXPECT_EQ(scene.Find("Customer(Clone)/Hand"), nullptr);
    EXPECT_TRUE(scene.updateList().empty());
}

// The copy takes the template as it is now, whatever it was when the parked
// storage was left.
TEST(SceneReuse, ATemplateChangedWhileCopiesAreParkedIsCopiedAsItIsNow) {
    Cafe cafe;
    Scene& scene = cafe.w.scene();
    for (int i = 0; i < 2; ++i) scene.Destroy(cafe.Copy());
    cafe.w.RunFrames(1);
    ASSERT_EQ(scene.spareObjectCount(), 6u);

    Walker& body = *cafe.tmpl->GetComponent<Walker>();
    body.speed = 5;
    GameObject& pocket = scene.CreateObject("Pocket", cafe.tmpl);
    body.stops.push_back(Ref<GameObject>(&pocket));
    GameObject& copy = cafe.Copy();
    ASSERT_EQ(copy.childCount(), 3u);
    EXPECT_EQ(copy.GetChild(2)->name, "Pocket");
    EXPECT_EQ(copy.GetComponent<Walker>()->speed, 5.0f);
    ASSERT_EQ(copy.GetComponent<Walker>()->stops.size(), 3u);
    EXPECT_EQ(copy.GetComponent<Walker>()->stops[2].get(), copy.GetChild(2));

    // A template destroyed while storage of its copies waits: the storage
    // serves whatever comes next, and the world closes cleanly.
    scene.Destroy(copy);
    scene.Destroy(*cafe.tmpl);
    cafe.w.RunFrames(1);
    EXPECT_TRUE(scene.templates().empty());
    GameObject& other = scene.CreateObject("Other");
    other.AddComponent<Walker>().label = "other";
    cafe.w.RunFrames(1);
    EXPECT_EQ(scene.Find("Other"), &other);
}

// Hooks that destroy and copy while a copy goes or comes.
class Spawner : public Component {
public:
    GameObject* source = nullptr;
    bool copyOnDestroy = false;
    bool destroySelfOnAwake = false;
    Spawner() = default;
    Spawner(const Spawner& o)
        : Component(o), source(o.source), copyOnDestroy(o.copyOnDestroy), destroySelfOnAwake(o.destroySelfOnAwake) {}
    std::vector<GameObject*> made;
    void Awake() override {
        if (destroySelfOnAwake) gameObject().scene().Destroy(gameObject());
    }
    void OnDestroy() override {
        if (copyOnDestroy && source) {
            Scene& scene = gameObject().scene();
            GameObject& c = scene.Instantiate(*source);
            c.GetComponent<Spawner>()->copyOnDestroy = false;
            made.push_back(&c);
            scene.Destroy(c);  // goes in the same flush, after its maker
        }
    }
};

TEST(SceneReuse, HooksThatCopyAndDestroyWhileCopiesComeAndGo) {
    World w;
    Scene& scene = w.scene();
    GameObject& tmpl = scene.CreateTemplate("Spawner");
    scene.CreateObject("Child", &tmpl).AddComponent<Walker>().label = "child";
    Spawner& s = tmpl.AddComponent<Spawner>();
    s.source = &tmpl;
    s.copyOnDestroy = true;
    const std::size_t templateOnly = scene.objectCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        GameObject& copy = scene.Instantiate(tmpl);
        w.RunFrames(1);
        scene.Destroy(copy);
        w.RunFrames(1);
        EXPECT_EQ(scene.objectCount(), templateOnly) << "the copy and the one its OnDestroy made, both gone";
        EXPECT_EQ(scene.spareObjectCount(), 4u);
    }
    // A copy that destroys itself as it wakes, in reused storage.
    s.copyOnDestroy = false;
    s.destroySelfOnAwake = true;
    GameObject& brief = scene.Instantiate(tmpl);
    Ref<GameObject> briefRef(&brief);
    EXPECT_TRUE(brief.destroyPending());
    w.RunFrames(1);
    EXPECT_FALSE(briefRef);
    EXPECT_EQ(scene.objectCount(), templateOnly);
}

// A world closing frees the storage that waits; under LeakSanitizer a block
// left behind fails the run.
TEST(SceneReuse, AWorldClosesWithParkedCopies) {
    for (int live = 0; live < 2; ++live) {
        Cafe cafe;
        GameObject& a = cafe.Copy();
        GameObject& b = cafe.Copy();
        cafe.w.RunFrames(2);
        cafe.w.scene().Destroy(a);
        if (live == 0) cafe.w.scene().Destroy(b);
        cafe.w.RunFrames(1);
        EXPECT_GT(cafe.w.scene().spareObjectCount(), 0u);
    }
}

// A trigger made in a reused collider slot meets what a fresh one meets,
// once, and its serial is new.
TEST(SceneReuse, AReusedColliderTouchesAsAFreshOneDoes) {
    World w;
    Scene& scene = w.scene();
    struct Counter : Component {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
        void OnTriggerExit(Collider&) override { ++exits; }
    };
    GameObject& gate = scene.CreateObject("Gate");
    gate.AddComponent<BoxCollider>().size = Vec3(2);
    Counter& gateCount = gate.AddComponent<Counter>();
    GameObject& tmpl = scene.CreateTemplate("Visitor");
    tmpl.AddComponent<CapsuleCollider>().SetTrigger(true);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        GameObject& v = scene.Instantiate(tmpl, Vec3(0), kIdentity);
        w.RunFor(0.1);
        EXPECT_EQ(gateCount.enters, round + 1);
        EXPECT_TRUE(w.System<PhysicsWorld>().AreTouching(*gate.GetComponent<BoxCollider>(),
                                                          *v.GetComponent<CapsuleCollider>()));
        scene.Destroy(v);
        w.RunFor(0.1);
        EXPECT_EQ(gateCount.exits, round + 1);
        EXPECT_EQ(w.System<PhysicsWorld>().contactCount(), 0u);
    }
}

namespace {

// A component whose object starts with another base: its storage begins
// before its Component part.
struct Labelled {
    virtual ~Labelled() = default;
    std::string title = "badge";
};
class Badge : public Labelled, public Component {
public:
    int number = 7;
    std::vector<int> marks;
};

}  // namespace

TEST(SceneReuse, AComponentWithAnotherBaseFirstIsBuiltAgainWhereItWas) {
    World w;
    Scene& scene = w.scene();
    GameObject& tmpl = scene.CreateTemplate("Pin");
    Badge& original = tmpl.AddComponent<Badge>();
    original.number = 3;
    original.title = "a title long enough to need storage of its own";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        GameObject& copy = scene.Instantiate(tmpl);
        Badge* b = copy.GetComponent<Badge>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->number, 3);
        EXPECT_EQ(b->title, original.title);
        EXPECT_TRUE(b->marks.empty());
        b->marks.assign(100, round);
        b->number = 99;
        scene.Destroy(copy);
        w.RunFrames(1);
        EXPECT_EQ(scene.spareComponentCount(), 1u);
    }
}
