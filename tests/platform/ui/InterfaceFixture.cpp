/*
 * Builds the canvases, elements and buttons that the interface tests lay out and tap. A button is
 * an element from MakeElement with an Image and a Button added. Its click call finds TapCounter's
 * Add by name through the Registry, so it depends on the registration made here.
 */
#include "InterfaceFixture.h"

namespace lc::test {

void TapCounter::Describe(Fields<TapCounter>& f) { f.operation("Add", &TapCounter::Add); }
LC_REGISTER_COMPONENT(TapCounter)

GameObject& MakeCanvas(World& world, Vec2 reference) {
    GameObject& o = world.scene().CreateObject("Canvas");
    o.AddComponent<Canvas>().referenceResolution = reference;
    return o;
}

GameObject& MakeElement(World& world, GameObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject& o = world.scene().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchor(anchor);
    rt.size = size;
    rt.offset = offset;
    // Place comes after the anchor, size and offset it works from, so the element has its position
    // without a frame being run.
    rt.Place();
    return o;
}

Button& MakeButton(World& world, GameObject& parent, const char* name, Vec2 anchor, Vec2 size, TapCounter& counter,
                   int amount) {
    GameObject& o = MakeElement(world, parent, name, anchor, size);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    ButtonCall call;
    call.target.Reset(&counter.gameObject());
    call.type = Registry::Global().Find("TapCounter");
    call.operation = call.type->FindOperation("Add");
    call.argument = amount;
    b.onClick.push_back(call);
    return b;
}

}  // namespace lc::test
