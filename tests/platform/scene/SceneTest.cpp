/*
 * Checks a scene's rules through small trees built in a World: lookup by path, hook order,
 * switching, deferred removal, template copies, reparenting and rotations. Recorder components
 * write their hooks into one shared Journal, so the order across several objects can be compared
 * as a single list, and tests clear it after setup to keep only the step they examine. Switching
 * an object runs its hooks at once, while Start, the updates and the removal of destroyed objects
 * need RunFrames, so a frame must pass before those are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"
#include "support/ProgrammerError.h"

using namespace lc;

namespace {

// Records the hooks it sees into a shared journal.
struct Journal {
    // One entry for each recorded hook in call order, written as label and hook name, such as
    // "kid.OnDestroy".
    std::vector<std::string> lines;
};

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        // Hooks that run before a journal is set leave no line, and the journal must outlive the
        // calls made through this pointer.
        if (journal) journal->lines.push_back(label + "." + hook);
    }
};

// The order is a constant of the type and not of the object: lower values start first, and a plain
// Recorder falls between this -10 and Late's 10.
struct Early : Recorder {
    static constexpr int kStartOrder = -10;
};
struct Late : Recorder {
    static constexpr int kStartOrder = 10;
};

// A scene type that points at other objects, for template copies.
class Pointer : public Component {
public:
    Ref<GameObject> target;
    Ref<Transform> where;
    Ref<Pointer> peer;
    std::vector<Ref<GameObject>> list;
    static void Describe(Fields<Pointer>& f) {
        f.field("target", &Pointer::target);
        f.field("where", &Pointer::where);
        f.field("peer", &Pointer::peer);
        f.field("list", &Pointer::list);
    }
};
LC_REGISTER_COMPONENT(Pointer)

template <class T>
T& Add(GameObject& o, Journal& j, std::string label) {
    // Journal and label are set only after AddComponent has returned, so a hook run inside that
    // call goes unrecorded. To see Awake in the journal, add the component during a load or to an
    // inactive object.
    T& r = o.AddComponent<T>();
    r.journal = &j;
    r.label = std::move(label);
    return r;
}

}  // namespace

TEST(Scene, FindByPathWithDuplicateNames) {
    World w;
    GameObject& cafe = w.scene().CreateObject("Cafe");
    GameObject& desk = w.scene().CreateObject("Desk", &cafe);
    GameObject& first = w.scene().CreateObject("Slot", &desk);
    GameObject& second = w.scene().CreateObject("Slot", &desk);
    // A bare name takes the first sibling that bears it; the suffix counts from zero, so "#1" is
    // the second.
    EXPECT_EQ(w.scene().Find("Cafe/Desk/Slot"), &first);
    EXPECT_EQ(w.scene().Find("Cafe/Desk/Slot#1"), &second);
    EXPECT_EQ(second.Path(), "Cafe/Desk/Slot#1");
    // Path and Find must agree: the path written for a duplicate has to lead back to that very
    // object and not to its earlier namesake.
    EXPECT_EQ(w.scene().Find(second.Path()), &second);
    // An index past the last namesake gives null and does not fall back to an existing one.
    EXPECT_EQ(w.scene().Find("Cafe/Desk/Slot#2"), nullptr);
    EXPECT_EQ(w.scene().Find("Cafe/Nope"), nullptr);
    EXPECT_EQ(desk.GetChild(1), &second);
    EXPECT_EQ(desk.GetChild(2), nullptr);
}

TEST(Scene, StartsRunSortedByStartOrderThenCreationOrder) {
    World w;
    Journal j;
    // Created in the "wrong" order on purpose.
    GameObject& a = w.scene().CreateObject("A");
    Add<Late>(a, j, "late");
    Add<Recorder>(a, j, "plain1");
    GameObject& b = w.scene().CreateObject("B");
    Add<Early>(b, j, "early");
    Add<Recorder>(b, j, "plain2");
    j.lines.clear();
    w.RunFrames(1);
    // Only the first four lines are compared, because the same frame goes on to write updates
    // after the starts. The copy relies on at least four lines being there.
    const std::vector<std::string> starts(j.lines.begin(), j.lines.begin() + 4);
    // The two plain recorders tie on start order, so creation decides: plain1 on A comes before
    // plain2 on B, while late, created first of all, starts last.
    EXPECT_EQ(starts, (std::vector<std::string>{"early.Start", "plain1.Start", "plain2.Start", "late.Start"}));
}

TEST(Scene, LoadHoldsHooksUntilEndThenWakesInSceneOrder) {
    World w;
    Journal j;
    w.scene().BeginLoad();
    GameObject& a = w.scene().CreateObject("A");
    Add<Recorder>(a, j, "a");
    GameObject& hidden = w.scene().CreateObject("Hidden");
    // Switched off before the load ends, so EndLoad passes it by and its Awake is still owed.
    hidden.SetActive(false);
    Add<Recorder>(hidden, j, "hidden");
    EXPECT_TRUE(j.lines.empty());
    w.scene().EndLoad();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // An inactive object wakes on its first activation.
    hidden.SetActive(true);
    EXPECT_EQ(j.lines.back(), "hidden.OnEnable");
    w.RunFrames(1);
    // Start waits for the next frame and is followed by updates in the same frame, so it is
    // searched for and not expected as the last line.
    EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), "hidden.Start"), j.lines.end());
}

TEST(Scene, DeactivatingAParentDisablesTheSubtreeAndStopsUpdates) {
    World w;
    Journal j;
    GameObject& parent = w.scene().CreateObject("P");
    GameObject& child = w.scene().CreateObject("C", &parent);
    Add<Recorder>(child, j, "c");
    // Lets Start run now, so that it cannot appear in the lists compared further down.
    w.RunFrames(1);
    parent.SetActive(false);
    // The child's own flag is untouched by its parent; only the state worked out through the
    // ancestors changes. That is what lets the child come back when the parent does.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(j.lines.back(), "c.OnDisable");
    j.lines.clear();
    w.RunFrames(2);
    EXPECT_TRUE(j.lines.empty());
    parent.SetActive(true);
    w.RunFrames(1);
    // Coming back brings neither Awake nor Start again, since both ran once before the parent went
    // dark.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.OnEnable", "c.Update", "c.LateUpdate"}));
}

namespace {
// Hides a second tree as its own object goes dark, and shows it again as it
// comes back: a switch of active flags made from inside another switch.
class Switcher : public Recorder {
public:
    GameObject* other = nullptr;
    void OnEnable() override {
        // The base hook writes its line before the nested switch begins, so in the journal the
        // cause stands ahead of its effects.
        Recorder::OnEnable();
        if (other) other->SetActive(true);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        if (other) other->SetActive(false);
    }
};
}  // namespace

TEST(Scene, ASwitchMadeFromAHookFinishesBeforeTheOuterSwitchGoesOn) {
    World w;
    Journal j;
    GameObject& outer = w.scene().CreateObject("Outer");
    GameObject& first = w.scene().CreateObject("First", &outer);
    GameObject& second = w.scene().CreateObject("Second", &outer);
    GameObject& other = w.scene().CreateObject("Other");
    GameObject& otherKid = w.scene().CreateObject("Kid", &other);
    Add<Switcher>(first, j, "first").other = &other;
    Add<Recorder>(second, j, "second");
    Add<Recorder>(other, j, "other");
    Add<Recorder>(otherKid, j, "kid");
    w.RunFrames(1);
    j.lines.clear();
    outer.SetActive(false);
    // First is reached first and its hook switches Other off. Other and its Kid finish there and
    // then, and only afterwards does the outer walk go on to Second. A nested switch that was
    // queued, or that disturbed the outer walk, would move or lose a line.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"first.OnDisable", "other.OnDisable", "kid.OnDisable",
                                                 "second.OnDisable"}));
    EXPECT_FALSE(otherKid.activeInHierarchy());
    j.lines.clear();
    outer.SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"first.OnEnable", "other.OnEnable", "kid.OnEnable",
                                                 "second.OnEnable"}));
    EXPECT_TRUE(otherKid.activeInHierarchy());
    EXPECT_TRUE(second.activeInHierarchy());
}

TEST(Scene, DestroyIsDeferredAndRefsReadEmptyAfterward) {
    World w;
    Journal j;
    GameObject& o = w.scene().CreateObject("Doomed");
    GameObject& kid = w.scene().CreateObject("Kid", &o);
    Recorder& r = Add<Recorder>(kid, j, "kid");
    Ref<GameObject> ref(&o);
    Ref<Recorder> compRef(&r);
    // A Transform is a member of its object and not an added component, so its reference is
    // checked separately for reading empty.
    Ref<Transform> tRef(&kid.transform);
    w.RunFrames(1);

    // Destroyed mid-frame: still there until the frame ends.
    class Killer : public Component {
    public:
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) {
                gameObject().scene().Destroy(*victim);
                gameObject().scene().Destroy(*victim);  // twice is harmless
                stillThere = gameObject().scene().Find("Doomed") != nullptr;
                // Cleared so that a later Update does not reach through a plain pointer to an
                // object that is gone by then.
                victim = nullptr;
            }
        }
        bool stillThere = false;
    };
    Killer& k = w.scene().CreateObject("K").AddComponent<Killer>();
    // The victim is still null here, so this frame destroys nothing.
    w.RunFrames(1);  // Killer starts
    k.victim = &o;
    j.lines.clear();
    w.RunFrames(1);
    EXPECT_TRUE(k.stillThere);
    // A doomed object still gets the rest of its frame, LateUpdate included, and is torn down
    // after it, with OnDisable ahead of OnDestroy. Kid goes because its parent was destroyed, and
    // the doubled Destroy call adds no second set of lines.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"kid.Update", "kid.LateUpdate", "kid.OnDisable", "kid.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(tRef);
    EXPECT_EQ(w.scene().Find("Doomed"), nullptr);
    // Only K, the killer's own object, is left.
    EXPECT_EQ(w.scene().objectCount(), 1u);

    // A new object reusing the slot is not reached through the old reference.
    w.scene().CreateObject("New");
    EXPECT_FALSE(ref);
}

TEST(Scene, TemplateCopyRepointsInnerReferencesAndKeepsOuterOnes) {
    World w;
    GameObject& outside = w.scene().CreateObject("Outside");
    GameObject& tmpl = w.scene().CreateTemplate("Customer");
    GameObject& body = w.scene().CreateObject("Body", &tmpl);
    GameObject& hand = w.scene().CreateObject("Hand", &tmpl);
    Pointer& p = tmpl.AddComponent<Pointer>();
    Pointer& handPointer = hand.AddComponent<Pointer>();
    p.target.Reset(&body);
    p.where.Reset(&hand.transform);
    p.peer.Reset(&handPointer);
    // One list holds an outer and an inner reference, so the choice to repoint has to be made for
    // each element and not for the field as a whole.
    p.list = {Ref<GameObject>(&outside), Ref<GameObject>(&hand)};
    // The template and its children count as inactive although nothing here switched them off, and
    // the copy must not inherit that.
    EXPECT_FALSE(tmpl.activeInHierarchy());
    EXPECT_FALSE(body.activeInHierarchy());

    GameObject& copy = w.scene().Instantiate(tmpl, Vec3(1, 2, 3), EulerToQuat(Vec3(0, 90, 0)));
    EXPECT_EQ(copy.name, "Customer(Clone)");
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(copy.isTemplate());
    Pointer* cp = copy.GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    // Children are copied in order, so index 0 is the new Body and index 1 the new Hand. A
    // reference still aimed at the template's own Body would fail here.
    EXPECT_EQ(cp->target.get(), copy.GetChild(0));
    EXPECT_EQ(cp->where.get(), &copy.GetChild(1)->transform);
    EXPECT_EQ(cp->peer.get(), copy.GetChild(1)->GetComponent<Pointer>());
    EXPECT_EQ(cp->list[0].get(), &outside);
    EXPECT_EQ(cp->list[1].get(), copy.GetChild(1));
    const Vec3 pos = copy.transform.position();
    EXPECT_NEAR(pos.x, 1, 1e-5);
    EXPECT_NEAR(pos.z, 3, 1e-5);
    // The template itself is untouched.
    EXPECT_EQ(p.target.get(), &body);
}

TEST(Scene, ReparentKeepsWorldOrLocalTransform) {
    World w;
    GameObject& parent = w.scene().CreateObject("Parent");
    parent.transform.SetLocalPosition(Vec3(10, 0, 0));
    parent.transform.SetLocalRotation(EulerToQuat(Vec3(0, 90, 0)));
    parent.transform.SetLocalScale(Vec3(2));
    GameObject& o = w.scene().CreateObject("O");
    o.transform.SetLocalPosition(Vec3(1, 2, 3));

    // Keeping the world place means working out a new local one: (1, 2, 3) less the parent's (10,
    // 0, 0) is (-9, 2, 3), turned back 90 degrees about Y is (-3, 2, -9), and halved for the scale
    // is (-1.5, 1, -4.5).
    o.SetParent(&parent, true);
    const Vec3 world = o.transform.position();
    EXPECT_NEAR(world.x, 1, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    EXPECT_NEAR(world.z, 3, 1e-4);
    // The local scale has to become 0.5 to cancel the parent's 2.
    EXPECT_NEAR(o.transform.lossyScale().x, 1, 1e-5);

    GameObject& other = w.scene().CreateObject("Other");
    other.transform.SetLocalPosition(Vec3(0, 0, 1));
    // With false the local values stay as they are, so the object moves in the world.
    other.SetParent(&parent, false);
    EXPECT_EQ(other.transform.localPosition(), Vec3(0, 0, 1));
    // Local +Z under a parent turned 90 degrees about Y and scaled 2 lands at +2 X.
    const Vec3 moved = other.transform.position();
    // The parent stands at x 10, so the point comes to 10 + 2 = 12.
    EXPECT_NEAR(moved.x, 12, 1e-4);
    EXPECT_NEAR(moved.z, 0, 1e-4);
}

TEST(Scene, AnObjectIsNeverParentedUnderItsOwnChild) {
    World w;
    GameObject& parent = w.scene().CreateObject("Parent");
    GameObject& child = w.scene().CreateObject("Child", &parent);
    GameObject& grandchild = w.scene().CreateObject("Grandchild", &child);
    // The grandchild shows that the whole chain of ancestors is looked at, not just the direct
    // parent.
    EXPECT_PROGRAMMER_ERROR(parent.SetParent(&grandchild), "parented under itself");
    EXPECT_PROGRAMMER_ERROR(parent.SetParent(&parent), "parented under itself");
    // A refused call must leave the tree as it was; a half-made link would close a loop that walks
    // over the tree could not leave.
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grandchild.parent(), &child);
    ASSERT_EQ(parent.childCount(), 1u);
}

TEST(Scene, AnEmptyRefUsedStopsABuildWithAsserts) {
#if defined(LANCAFE_ASSERTS)
    World w;
    GameObject& gone = w.scene().CreateObject("Gone");
    Ref<GameObject> ref(&gone);
    w.scene().Destroy(gone);
    w.RunFrames(1);
    // The death test runs its statement in a child process, so the failed check ends that process
    // and this test carries on. The next case covers the other operator, and a reference that was
    // never set.
    EXPECT_DEATH((void)ref->name.size(), "an empty Ref used");
    Ref<GameObject> never;
    EXPECT_DEATH((void)(*never).name.size(), "an empty Ref used");
#else
    GTEST_SKIP() << "asserts are off in this build";
#endif
}

TEST(Scene, TheTreeIsNotEditedInTheMiddleOfAWalkOverIt) {
#if defined(LANCAFE_ASSERTS)
    World w;
    GameObject& parent = w.scene().CreateObject("Parent");
    GameObject& child = w.scene().CreateObject("Child", &parent);
    GameObject& other = w.scene().CreateObject("Other");
    {
        // The guard marks a walk for as long as it lives, so the inner block decides when editing
        // is allowed again.
        const Scene::WalkGuard walking(w.scene());
        EXPECT_DEATH(child.SetActive(false), "in the middle of a walk");
        EXPECT_DEATH(other.SetParent(&parent), "in the middle of a walk");
        EXPECT_DEATH(w.scene().Instantiate(parent), "in the middle of a walk");
        EXPECT_DEATH(w.scene().CreateObject("New", &parent), "in the middle of a walk");
        w.scene().Destroy(other);  // waits for the end of the frame: allowed
    }
    // The earlier SetActive on this child ran only in a death test's own process, so here it is
    // still active and this is a real switch.
    child.SetActive(false);  // the walk is over
    EXPECT_FALSE(child.activeInHierarchy());
#else
    GTEST_SKIP() << "asserts are off in this build";
#endif
}

TEST(Scene, EulerRoundTripAndForward) {
    // Includes 350 and 270 degrees, which may come back as other angles that mean the same turn,
    // such as -10 for 350.
    const std::vector<Vec3> cases = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {350, 10, 0}, {0, 270, 0}};
    for (const Vec3& e : cases) {
        const Quat q = EulerToQuat(e);
        const Quat back = EulerToQuat(QuatToEuler(q));
        // Rotations are compared and not angles. q and -q are the same rotation, so a dot product
        // of either 1 or -1 is a match, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    // Forward is +Z before turning, and 90 degrees about Y carries it to +X.
    const Vec3 f = Forward(EulerToQuat(Vec3(0, 90, 0)));
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
}

// Removing objects frees their slots for new ones, and old references to
// them read as empty. (Under AddressSanitizer this once caught the slot
// index being read from an object already freed.)
TEST(Scene, DestroyedObjectsFreeTheirSlots) {
    World w;
    GameObject& parent = w.scene().CreateObject("Parent");
    GameObject& child = w.scene().CreateObject("Child", &parent);
    GameObject& keep = w.scene().CreateObject("Keep");
    const Ref<GameObject> toParent(&parent), toChild(&child), toKeep(&keep);
    // Only the parent is named, and its child has to go with it.
    w.scene().Destroy(parent);
    w.RunFrames(1);
    EXPECT_FALSE(toParent);
    EXPECT_FALSE(toChild);
    EXPECT_EQ(toKeep.get(), &keep);
    EXPECT_EQ(w.scene().objectCount(), 1u);

    GameObject& a = w.scene().CreateObject("A");
    GameObject& b = w.scene().CreateObject("B");
    // Three objects have been made so far, so an index below 3 means a slot used again. The checks
    // against keep's index leave only the two that were freed.
    EXPECT_LT(a.handle().index, 3u);
    EXPECT_LT(b.handle().index, 3u);
    EXPECT_NE(a.handle().index, keep.handle().index);
    EXPECT_NE(b.handle().index, keep.handle().index);
    // Asked again now that the slots have new owners: an old reference must not come back to life
    // through a matching index.
    EXPECT_FALSE(toParent);
    EXPECT_FALSE(toChild);
}
