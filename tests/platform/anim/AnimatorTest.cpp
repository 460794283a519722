/*
 * Checks how an Animator picks, times and holds its state, and how it stores float parameters.
 * Tests build a World, get an Animator, mostly through AddAnimator, then mix Play and SetFloat
 * with RunFor and read back the state name, the state time or a value. State time comes from the
 * world's game clock, so it moves on as the world runs and follows its time scale. The last two
 * tests reach the component from outside: through the Registry's field reader and through
 * PoseSourceOf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/render/WalkSwing.h"
#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"

using namespace lc;

namespace {
// The object is switched off while the component is added, so initialState is in place before the
// controller first wakes; switching the object on then starts that state. With the default empty
// name the controller wakes with no current state.
Animator& AddAnimator(World& w, const std::string& initial = "") {
    GameObject& o = w.scene().CreateObject("Character");
    o.SetActive(false);
    Animator& a = o.AddComponent<Animator>();
    a.initialState = initial;
    o.SetActive(true);
    return a;
}
}  // namespace

TEST(Animator, PlayingTheStateThatPlaysLeavesItPlaying) {
    World w;
    Animator& a = AddAnimator(w, "Customer1_Idle");
    a.Play("Customer1_Walk");
    w.RunFor(0.5);
    EXPECT_EQ(a.currentState(), "Customer1_Walk");
    EXPECT_NEAR(a.stateTime(), 0.5f, 1e-4f);
    a.Play("Customer1_Walk");
    EXPECT_NEAR(a.stateTime(), 0.5f, 1e-4f) << "no restart";
    w.RunFor(0.25);
    EXPECT_NEAR(a.stateTime(), 0.75f, 1e-4f);
    a.Play("Customer1_Idle");
    EXPECT_EQ(a.currentState(), "Customer1_Idle");
    EXPECT_EQ(a.stateTime(), 0.0f) << "another state starts from its beginning";
    // At half speed one second of running adds only 0.5 s, counted from the 0 that the last Play
    // left.
    w.clock().timeScale = 0.5f;
    w.RunFor(1.0);
    EXPECT_NEAR(a.stateTime(), 0.5f, 1e-4f) << "states play in game time";
}

TEST(Animator, StartsInItsInitialStateUnlessPlayedWhileHidden) {
    World w;
    EXPECT_EQ(AddAnimator(w, "Customer1_Idle").currentState(), "Customer1_Idle");
    EXPECT_EQ(AddAnimator(w).currentState(), "");

    // A helper shown for the first time plays its state before the
    // controller on the same object has woken.
    GameObject& helper = w.scene().CreateObject("Helper");
    helper.SetActive(false);
    Animator& a = helper.AddComponent<Animator>();
    a.initialState = "Customer1_Idle";
    // Play on a hidden object has to be remembered: waking must not put initialState over it.
    a.Play("Customer1_Walk");
    helper.SetActive(true);
    EXPECT_EQ(a.currentState(), "Customer1_Walk");
}

TEST(Animator, FloatParameters) {
    World w;
    Animator& a = AddAnimator(w);
    EXPECT_EQ(a.GetFloat("Blend"), 0.0f) << "never set";
    a.SetFloat("Blend", 1.0f);
    a.SetFloat("Speed", 0.5f);
    a.SetFloat("Blend", 0.25f);
    EXPECT_EQ(a.GetFloat("Blend"), 0.25f);
    EXPECT_EQ(a.GetFloat("Speed"), 0.5f);
    // Three writes but two names: the second write to Blend replaces its value in place, so the
    // count is 2 and Blend keeps index 0.
    ASSERT_EQ(a.parameterCount(), 2u);
    EXPECT_EQ(a.parameter(0).name, "Blend");
}

// The first few parameters sit in the controller itself and the rest in a
// list behind it: reading and writing must not care which.
TEST(Animator, ManyParametersKeepTheirOrderAndValues) {
    World w;
    Animator& a = AddAnimator(w);
    const std::vector<std::string> names{"Blend", "Speed", "Turn", "Lean", "Wave", "A name too long to sit inline"};
    for (std::size_t i = 0; i < names.size(); ++i) a.SetFloat(names[i], static_cast<float>(i));
    // The second pass turns each value i into i + 0.5. A write that added a duplicate would show
    // in the count, and one that hit the wrong slot would show in the values.
    for (std::size_t i = 0; i < names.size(); ++i) a.SetFloat(names[i], static_cast<float>(i) + 0.5f);
    ASSERT_EQ(a.parameterCount(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(a.parameter(i).name, names[i]);
        EXPECT_EQ(a.GetFloat(names[i]), static_cast<float>(i) + 0.5f) << names[i];
    }
    EXPECT_EQ(a.GetFloat("Missing"), 0.0f);
}

TEST(Animator, DisabledControllerHoldsItsPose) {
    // A door's controller is off until the first customer reaches it.
    World w;
    Animator& door = AddAnimator(w, "DoorClose");
    w.RunFor(0.5);
    // Switching the controller off stops its time but not its setters: Play and SetFloat below
    // still take effect at once.
    door.SetEnabled(false);
    const float held = door.stateTime();
    w.RunFor(1.0);
    EXPECT_EQ(door.stateTime(), held);
    door.Play("Door");
    door.SetFloat("Blend", 1.0f);
    EXPECT_EQ(door.currentState(), "Door");
    EXPECT_EQ(door.GetFloat("Blend"), 1.0f);
    w.RunFor(1.0);
    // Play set the time to 0 and a second spent switched off adds nothing, so half a second after
    // switching on the time is 0.5, not 1.5.
    EXPECT_EQ(door.stateTime(), 0.0f);
    door.SetEnabled(true);
    w.RunFor(0.5);
    EXPECT_NEAR(door.stateTime(), 0.5f, 1e-4f);
}

// A copy takes the configured initialState but none of the running data: the played state, its
// time and the parameters stay with the original.
TEST(Animator, CopyStartsAfreshInItsInitialState) {
    World w;
    Animator& original = AddAnimator(w, "Customer1_Idle");
    original.Play("Customer1_Walk");
    original.SetFloat("Blend", 1.0f);
    w.RunFor(0.5);
    GameObject& copy = w.scene().Instantiate(original.gameObject());
    Animator& a = *copy.GetComponent<Animator>();
    EXPECT_EQ(a.initialState, "Customer1_Idle");
    EXPECT_EQ(a.currentState(), "Customer1_Idle");
    EXPECT_EQ(a.stateTime(), 0.0f);
    EXPECT_EQ(a.parameterCount(), 0u);
}

TEST(Animator, SceneSetsTheInitialState) {
    const TypeInfo* type = Registry::Global().Find("Animator");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("initialState");
    ASSERT_NE(field, nullptr);
    World w;
    GameObject& o = w.scene().CreateObject("Door");
    // The field must be read while the object is off, because initialState takes effect on waking.
    o.SetActive(false);
    Component& c = type->add(o);
    // The least a field reader needs: all three ways of failing throw SceneError, which the last
    // check relies on. Resolve returns a reference, so it has no empty result to give and must
    // throw too.
    struct Context : LoadContext {
        [[noreturn]] void Fail(const std::string& e, const nlohmann::json&) const override { throw SceneError(e); }
        [[noreturn]] void FailMessage(const std::string& m) const override { throw SceneError(m); }
        GameObject& Resolve(const std::string& p) const override { throw SceneError(p); }
    } ctx;
    field->read(c, "DoorClose", ctx);
    o.SetActive(true);
    EXPECT_EQ(static_cast<Animator&>(c).currentState(), "DoorClose");
    EXPECT_THROW(field->read(c, 3, ctx), SceneError);
}

TEST(Animator, TheRendererReadsItsBlendAndStateThroughItsPose) {
    lc::World w;
    lc::GameObject& door = w.scene().CreateObject("Door");
    lc::GameObject& leaf = w.scene().CreateObject("Leaf", &door);
    auto& animator = door.AddComponent<lc::Animator>();
    animator.SetFloat("Blend", 0.75f);
    animator.Play("Door");
    // The renderer looks on the posed object and then up its parents.
    const lc::PoseSource* pose = lc::PoseSourceOf(leaf);
    // The addresses are compared: the pose is the door's own animator, not a copy, so later
    // changes to it show through.
    ASSERT_EQ(pose, &animator);
    EXPECT_EQ(pose->GetFloat("Blend"), 0.75f);
    EXPECT_EQ(pose->currentStateName(), "Door");
}
