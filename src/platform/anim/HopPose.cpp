#include "platform/anim/HopPose.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"

namespace lc {

void HopPose::Describe(Fields<HopPose>& f) {
    f.field("state", &HopPose::state);
    f.field("height", &HopPose::height);
    f.field("hops", &HopPose::hops);
    f.field("duration", &HopPose::duration);
}
LC_REGISTER_COMPONENT(HopPose)

float HopPose::LiftAt(float seconds) const {
    if (duration <= 0.0f || hops <= 0 || seconds < 0.0f || seconds >= duration) return 0.0f;
    return height * std::fabs(std::sin(3.14159265f * static_cast<float>(hops) * seconds / duration));
}

namespace {
// Out of line: found again only when the scene changed, it would otherwise
// make the look every frame pays for as dear as a search.
[[gnu::noinline]] const Animator* NearestAnimator(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Animator* animator = o->GetComponent<Animator>()) return animator;
    return nullptr;
}
}  // namespace

void HopPose::Awake() { restPosition_ = transform().localPosition(); }

void HopPose::LateUpdate() {
    const Animator* animator = animator_.Find(gameObject(), NearestAnimator);
    // The time first: a figure long in its state is not hopping, whatever
    // the state's name.
    const bool hopping = animator && !state.empty() && animator->stateTime() < duration &&
                         animator->currentState() == state;
    if (!hopping && !lifted_) {
        // On the ground until its controller plays another state (its time
        // only grows until then), or the tree changes.
        if (!animator || animator->WakeOnChange(*this)) Rest();
        return;
    }
    Lift(hopping ? LiftAt(animator->stateTime()) : 0.0f);
    lifted_ = hopping;
}

[[gnu::noinline]] void HopPose::Lift(float lift) { transform().SetLocalPosition(restPosition_ + Vec3(0, lift, 0)); }

}  // namespace lc
