// GetComponent answers from what each registered type learnt at its first
// cast: the answers must be the casts' own, for a base type, a type derived
// from a registered one, an interface beside Component and a type only code
// makes, the first time and every time after, on any object and on copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"

using namespace lc;

namespace {

// Has no tie to Component, so a component can be found as Glowing only by a cast across to its
// other base, which depends on the object's real type.
class Glowing {
public:
    virtual ~Glowing() = default;
    virtual int brightness() const = 0;
};

class Shape : public Component {
public:
    static void Describe(Fields<Shape>&) {}
};
LC_REGISTER_COMPONENT(Shape)

class Round : public Shape {
public:
    static void Describe(Fields<Round>&) {}
};
LC_REGISTER_COMPONENT(Round)

// Component first, the interface second: a cast to it moves the pointer.
class Lamp : public Component, public Glowing {
public:
    static void Describe(Fields<Lamp>&) {}
    int brightness() const override { return 3; }
};
LC_REGISTER_COMPONENT(Lamp)

class CodeLamp : public Component, public Glowing {
public:
    // Differs from Lamp's 3, so the value alone tells which of the two components a query for the
    // interface returned.
    int brightness() const override { return 5; }
};

struct Parts {
    Shape* shape;
    Round* round;
    Lamp* lamp;
    CodeLamp* codeLamp;
};

// Adds the same four types in either order and keeps the typed pointers as the expected answers.
// With the order reversed, an answer tied to a component's position instead of its type would
// show.
Parts AddParts(GameObject& o, bool reversed) {
    Parts p{};
    if (reversed) {
        p.codeLamp = &o.AddComponent<CodeLamp>();
        p.lamp = &o.AddComponent<Lamp>();
        p.round = &o.AddComponent<Round>();
        p.shape = &o.AddComponent<Shape>();
    } else {
        p.shape = &o.AddComponent<Shape>();
        p.round = &o.AddComponent<Round>();
        p.lamp = &o.AddComponent<Lamp>();
        p.codeLamp = &o.AddComponent<CodeLamp>();
    }
    return p;
}

// The conversion to const void* keeps the address of the T part, so a pointer that was not moved
// to its Glowing base compares unequal even though it belongs to the right component.
template <class T>
std::vector<const void*> Found(const GameObject& o) {
    std::vector<const void*> out;
    for (T* t : o.GetComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace

TEST(GetComponent, AnswersAsTheCastDoesForEveryKindOfTypeEveryTime) {
    World world;
    GameObject& first = world.scene().CreateObject("First");
    GameObject& second = world.scene().CreateObject("Second");
    const Parts a = AddParts(first, false);
    const Parts b = AddParts(second, true);
    // The second pass repeats the same questions, so that an answer kept from the first pass is
    // compared with the same expectations.
    for (int round = 0; round < 2; ++round) {
        const std::string when = round == 0 ? "first asked" : "asked again";
        struct Case {
            const char* what;
            std::vector<const void*> found;
            std::vector<const void*> expected;
        };
        // Expected interface entries are cast to Glowing* before they lose their type; a plain
        // Lamp* would give the address of the whole object and not of its second base.
        const Case cases[] = {
            {"a base type, in order", Found<Shape>(first), {a.shape, a.round}},
            {"a base type, reversed", Found<Shape>(second), {b.round, b.shape}},
            {"a derived type", Found<Round>(first), {a.round}},
            {"an interface", Found<Glowing>(first),
             {static_cast<Glowing*>(a.lamp), static_cast<Glowing*>(a.codeLamp)}},
            {"an interface, reversed", Found<const Glowing>(second),
             {static_cast<Glowing*>(b.codeLamp), static_cast<Glowing*>(b.lamp)}},
            {"a registered type", Found<Lamp>(second), {b.lamp}},
            {"a type only code makes", Found<CodeLamp>(first), {a.codeLamp}},
        };
        for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what << ", " << when;
        // Shape was added before Round on this object, so a base object must not be taken for the
        // derived type.
        EXPECT_EQ(first.GetComponent<Round>(), a.round) << when;
        // The earliest match wins: CodeLamp comes before Lamp on the second object, which gives 5,
        // and after it on the first, which gives 3.
        EXPECT_EQ(second.GetComponent<Glowing>()->brightness(), 5) << when;
        EXPECT_EQ(first.GetComponent<Glowing>()->brightness(), 3) << when;
    }
}

TEST(GetComponent, ACopyOfATemplateAnswersForItsOwnComponents) {
    World world;
    GameObject& original = world.scene().CreateObject("Original");
    original.AddComponent<Shape>();
    original.AddComponent<Lamp>();
    // Asks the original before the copy exists, so an answer remembered for the object rather than
    // the type would surface in the copy as the original's component.
    ASSERT_NE(original.GetComponent<Glowing>(), nullptr);
    GameObject& copy = world.scene().Instantiate(original, Vec3(0.0f), kIdentity);
    Lamp* lamp = copy.GetComponent<Lamp>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_NE(lamp, original.GetComponent<Lamp>());
    EXPECT_EQ(copy.GetComponent<Glowing>(), static_cast<Glowing*>(lamp));
    // The copy does hold a Shape, the base of Round, and a Lamp, which shares both bases with
    // CodeLamp; neither may count as the type asked for.
    EXPECT_EQ(copy.GetComponent<Round>(), nullptr);
    EXPECT_EQ(copy.GetComponent<CodeLamp>(), nullptr);
}
