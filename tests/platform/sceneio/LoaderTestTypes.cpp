/*
 * Ties the loader's test components to the names a scene file uses: a Describe pairs keys and
 * button operations with members, and the registrations at the end let a "type" find its class.
 * The hooks write to the HookLog of their own World, where tests read back what woke and in which
 * order.
 */
#include "platform/sceneio/ButtonCallCodec.h"
#include "LoaderTestTypes.h"

namespace lc::test {

namespace {
void Note(Component& c, const std::string& hook) {
    c.world().services().Get<HookLog>().lines.push_back(hook + " " + c.gameObject().name);
}
}  // namespace

void LoaderTarget::Describe(Fields<LoaderTarget>& f) {
    f.field("value", &LoaderTarget::value);
    f.operation("Add", &LoaderTarget::Add);
    f.operation("Reset", &LoaderTarget::Reset);
}

void LoaderProbe::Describe(Fields<LoaderProbe>& f) {
    f.field("flag", &LoaderProbe::flag);
    f.field("count", &LoaderProbe::count);
    f.field("speed", &LoaderProbe::speed);
    f.field("weight", &LoaderProbe::weight);
    f.field("label", &LoaderProbe::label);
    f.field("size", &LoaderProbe::size);
    f.field("offset", &LoaderProbe::offset);
    f.field("extents", &LoaderProbe::extents);
    f.field("tint", &LoaderProbe::tint);
    f.field("glow", &LoaderProbe::glow);
    f.field("turn", &LoaderProbe::turn);
    f.field("target", &LoaderProbe::target);
    f.field("anchor", &LoaderProbe::anchor);
    f.field("peer", &LoaderProbe::peer);
    f.field("spare", &LoaderProbe::spare);
    f.field("numbers", &LoaderProbe::numbers);
    f.field("list", &LoaderProbe::list);
    f.field("onTap", &LoaderProbe::onTap);
}

void LoaderProbe::Awake() {
    Note(*this, "Awake");
    // -1 stands for no peer; the member starts at -2, so a hook that never ran can be told from
    // one that found nothing.
    peerValueAtAwake = peer ? peer->value : -1;
}

void LoaderProbe::OnEnable() {
    Note(*this, "OnEnable");
    peerValueAtEnable = peer ? peer->value : -1;
}

void LoaderOrder::Describe(Fields<LoaderOrder>& f) {
    // Neither this order nor its reverse is alphabetical, so setOrder can tell declaration order
    // from sorted keys.
    f.property("zeta", &LoaderOrder::SetZeta);
    f.property("alpha", &LoaderOrder::SetAlpha);
    f.property("mid", &LoaderOrder::SetMid);
}

void LoaderFragile::Describe(Fields<LoaderFragile>& f) { f.property("armed", &LoaderFragile::SetArmed); }

void LoaderFragile::SetArmed(bool armed) {
    // Has leaves ordinary Worlds alone: "armed" throws just where a test has Set a FragileWorld.
    if (armed && world().services().Has<FragileWorld>()) throw std::runtime_error("fragile component broke");
}

void LoaderFragile::Awake() { Note(*this, "Awake"); }

LC_REGISTER_COMPONENT(LoaderTarget)
LC_REGISTER_COMPONENT(LoaderProbe)
LC_REGISTER_COMPONENT(LoaderOrder)
LC_REGISTER_COMPONENT(LoaderFragile)

}  // namespace lc::test
