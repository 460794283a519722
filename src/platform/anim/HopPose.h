#pragma once
// A part of a figure that hops while its animation controller plays a state
// the scene names: `hops` little jumps of `height` in the first `duration`
// seconds of the state (a customer's happy bounce as it pays), then back to
// the place the part had when it woke.
#include <string>

#include "platform/anim/NearestOnAncestors.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;
class Animator;

class HopPose : public Component {
public:
    static void Describe(Fields<HopPose>& f);

    // The fields are read whenever the part wakes from its rest (the scene sets them once).
    std::string state;
    float height = 0.25f;
    int hops = 2;
    float duration = 0.6f;

    // The lift `seconds` into the state: |sin| arcs that start and end on the ground.
    float LiftAt(float seconds) const;

    void Awake() override;
    void LateUpdate() override;

private:
    // Apart from the look, so that a part on the ground costs its check alone.
    void Lift(float lift);

    Vec3 restPosition_{0.0f};
    bool lifted_ = false;
    NearestOnAncestors<const Animator*> animator_;
};

}  // namespace lc
