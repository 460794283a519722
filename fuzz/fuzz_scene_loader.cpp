// Feeds arbitrary bytes to the scene loader. A SceneError is the expected
// answer to a bad file; a crash, any other exception, a sanitizer report, a
// hang, a failed load that leaves objects behind, or a good file that fails
// to load a second time is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/World.h"
#include "platform/sceneio/ButtonCall.h"
#include "platform/sceneio/ButtonCallCodec.h"
#include "platform/sceneio/Registry.h"
#include "platform/sceneio/SceneLoader.h"

namespace lc {

// A target for references and button operations.
class FuzzTarget : public Component {
public:
    int value = 0;
    std::string label;

    static void Describe(Fields<FuzzTarget>& f) {
        f.field("value", &FuzzTarget::value);
        f.field("label", &FuzzTarget::label);
        f.operation("Add", &FuzzTarget::Add);
        f.operation("Clear", &FuzzTarget::Clear);
        f.operation("Scale", &FuzzTarget::Scale);
        f.operation("Toggle", &FuzzTarget::Toggle);
        f.operation("Rename", &FuzzTarget::Rename);
    }
    void Add(int n) { value += n % 1000; }
    void Clear() { value = 0; }
    void Scale(float s) { value = static_cast<int>(static_cast<float>(value % 1000) * (s > 1 || s < -1 ? 1 : s)); }
    void Toggle(bool on) { value = on ? 1 : 0; }
    void Rename(const std::string& s) { label = s; }
};
LC_REGISTER_COMPONENT(FuzzTarget)

// One field of every kind the loader knows, used when the object wakes and
// every frame.
class FuzzProbe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double weight = 0;
    std::string text;
    Vec2 size{0};
    Vec3 offset{0};
    Vec4 extents{0};
    Color tint;
    Quat turn = kIdentity;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<FuzzTarget> peer;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> list;
    std::vector<Vec3> points;
    ButtonCall onTap;
    float radius = 0;

    static void Describe(Fields<FuzzProbe>& f) {
        f.field("flag", &FuzzProbe::flag);
        f.field("count", &FuzzProbe::count);
        f.field("speed", &FuzzProbe::speed);
        f.field("weight", &FuzzProbe::weight);
        f.field("text", &FuzzProbe::text);
        f.field("size", &FuzzProbe::size);
        f.field("offset", &FuzzProbe::offset);
        f.field("extents", &FuzzProbe::extents);
        f.field("tint", &FuzzProbe::tint);
        f.field("turn", &FuzzProbe::turn);
        f.field("target", &FuzzProbe::target);
        f.field("anchor", &FuzzProbe::anchor);
        f.field("peer", &FuzzProbe::peer);
        f.field("numbers", &FuzzProbe::numbers);
        f.field("list", &FuzzProbe::list);
        f.field("points", &FuzzProbe::points);
        f.field("onTap", &FuzzProbe::onTap);
        f.property("radius", &FuzzProbe::SetRadius);
        f.operation("Poke", &FuzzProbe::Poke);
    }
    void SetRadius(float r) { radius = r < 0 ? 0 : r; }
    void Poke() { ++count; }

    void Awake() override { Touch(); }
    void Update() override {
        Touch();
        onTap.Invoke();
    }

private:
    void Touch() {
        std::size_t seen = 0;
        if (GameObject* o = target.get()) seen += o->name.size();
        if (Transform* t = anchor.get()) seen += t->gameObject().childCount();
        if (FuzzTarget* p = peer.get()) seen += static_cast<std::size_t>(p->value != 0);
        for (const auto& r : list)
            if (r) seen += r->name.size();
        count = static_cast<int>(seen % 1000);
    }
};
LC_REGISTER_COMPONENT(FuzzProbe)

}  // namespace lc

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// LANCAFE_FUZZ_VERBOSE=1 prints why each input was refused, for triage.
bool Verbose() {
    static const bool on = std::getenv("LANCAFE_FUZZ_VERBOSE") != nullptr;
    return on;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lc::World world;
    try {
        lc::LoadSceneText(world, text, "fuzz.json");
    } catch (const lc::SceneError& e) {
        if (Verbose()) std::fprintf(stderr, "SceneError: %s\n", e.what());
        // A bad file must leave the World as it was.
        Check(world.scene().objectCount() == 0 && world.scene().roots().empty() &&
              world.scene().templates().empty());
        return 0;
    }
    // References lead into their own file, so the same file loads again
    // beside the first copy.
    const std::size_t loaded = world.scene().objectCount();
    try {
        lc::LoadSceneText(world, text, "fuzz.json");
    } catch (const lc::SceneError&) {
        Check(false);
    }
    Check(world.scene().objectCount() == 2 * loaded);

    // Copy each template, run a few frames, remove everything.
    const std::vector<lc::GameObject*> templates = world.scene().templates();
    for (lc::GameObject* t : templates) world.scene().Instantiate(*t);
    world.RunFrames(2);
    const std::vector<lc::GameObject*> roots = world.scene().roots();
    for (lc::GameObject* r : roots) world.scene().Destroy(*r);
    world.RunFrames(1);
    Check(world.scene().roots().empty());
    return 0;
}
