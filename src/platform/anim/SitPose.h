#pragma once
// A part of a figure built from primitives that moves into a sitting pose
// while a float parameter of the figure's animation controller is 1 (the
// scene names it): the body and the legs sink by `lift`, the thighs turn
// forward by `bend` degrees. The pose eases in and out at `speed` (the share
// of the whole way a second), so a customer sits down and stands up rather
// than snapping. It moves the object's own local transform, from the rest
// pose the object had when it woke.
#include <cstdint>
#include <string>

#include "platform/anim/NearestOnAncestors.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;
class PoseSource;
class Animator;

class SitPose : public Component {
public:
    static void Describe(Fields<SitPose>& f);

    // Read whenever the part wakes from its rest (the scene sets it once).
    std::string parameter;
    Vec3 lift{0.0f};
    float bend = 0.0f;
    Vec3 axis{1, 0, 0};
    float speed = 3.0f;

    // How far into the sitting pose the part is, 0 standing to 1 seated.
    float amount() const { return amount_; }

    void Awake() override;
    void LateUpdate() override;

private:
    // The nearest controller, and the same as an Animator when it is one.
    struct Source {
        const PoseSource* pose = nullptr;
        const Animator* animator = nullptr;
    };
    static Source NearestSource(const GameObject& object);
    bool Settled() const;
    void Follow(const Source& source);
    void Apply();

    Vec3 restPosition_{0.0f};
    Quat restRotation_ = kIdentity;
    float amount_ = 0.0f;
    NearestOnAncestors<Source> source_;
    // What the last look saw: a part at rest in the pose its controller
    // asked for stays there until a value of that controller changes.
    const Animator* seenAnimator_ = nullptr;
    std::uint64_t seenVersion_ = 0;
    std::uint64_t seenChanges_ = 0;
    std::string seenParameter_;
    bool settled_ = false;
};

}  // namespace lc
