#pragma once
// Small interfaces built in code for the headless tests.
#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lc::test {

// A component whose operations a button can call.
class TapCounter : public Component {
public:
    static void Describe(Fields<TapCounter>& f);
    void Add(int amount) { total += amount; ++calls; }
    int total = 0;
    int calls = 0;
};

GameObject& MakeCanvas(World& world, Vec2 reference = Vec2(1080, 1920));
// An element with a RectTransform anchored at one point of its parent.
GameObject& MakeElement(World& world, GameObject& parent, const char* name, Vec2 anchor, Vec2 size,
                        Vec2 offset = Vec2(0.0f));
// A button with an image, calling counter.Add(amount) when tapped.
Button& MakeButton(World& world, GameObject& parent, const char* name, Vec2 anchor, Vec2 size, TapCounter& counter,
                   int amount);

}  // namespace lc::test
