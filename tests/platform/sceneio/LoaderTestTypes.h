#pragma once
// Component types the loader tests build scenes from: a field of every kind
// the loader reads, and hooks that note what they saw when they ran.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/World.h"
#include "platform/sceneio/ButtonCall.h"
#include "platform/sceneio/Registry.h"

namespace lc::test {

// The hook calls of one World, in order ("Awake Cafe", "OnEnable Cafe").
struct HookLog {
    static std::unique_ptr<HookLog> CreateDefault() { return std::make_unique<HookLog>(); }
    std::vector<std::string> lines;
};

// Present in a World whose LoaderFragile components must throw.
struct FragileWorld {
    static std::unique_ptr<FragileWorld> CreateDefault() { return std::make_unique<FragileWorld>(); }
};

class LoaderTarget : public Component {
public:
    int value = 0;

    static void Describe(Fields<LoaderTarget>& f);
    void Add(int n) { value += n; }
    void Reset() { value = 0; }
};

class LoaderProbe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double weight = 0;
    std::string label;
    Vec2 size{0};
    Vec3 offset{0};
    Vec4 extents{0};
    Color tint{0, 0, 0, 0};
    Color glow{0, 0, 0, 0};
    Quat turn = kIdentity;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<LoaderTarget> peer;
    Ref<GameObject> spare;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> list;
    ButtonCall onTap;

    // What the hooks saw of the peer: its value, or -1 without a peer.
    int peerValueAtAwake = -2;
    int peerValueAtEnable = -2;

    static void Describe(Fields<LoaderProbe>& f);
    void Awake() override;
    void OnEnable() override;
};

// Notes the order in which its fields are set.
class LoaderOrder : public Component {
public:
    std::vector<std::string> setOrder;

    static void Describe(Fields<LoaderOrder>& f);
    void SetZeta(int) { setOrder.push_back("zeta"); }
    void SetAlpha(int) { setOrder.push_back("alpha"); }
    void SetMid(int) { setOrder.push_back("mid"); }
};

// A field whose setter throws in a World holding FragileWorld: a component
// failing on its own while the real load runs.
class LoaderFragile : public Component {
public:
    static void Describe(Fields<LoaderFragile>& f);
    void SetArmed(bool armed);
    void Awake() override;
};

}  // namespace lc::test
