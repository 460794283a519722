#include "platform/anim/Animator.h"

#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"

namespace lc {

void Animator::Describe(Fields<Animator>& f) { f.field("initialState", &Animator::initialState); }

LC_REGISTER_COMPONENT(Animator)

void Animator::SetFloat(std::string_view name, float value) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters_.push_back({std::string(name), value});
}

float Animator::GetFloat(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return p.value;
    return 0.0f;
}

void Animator::Play(std::string_view state) {
    played_ = true;
    if (state == state_) return;
    state_.assign(state);
    stateTime_ = 0;
}

void Animator::Awake() {
    // A state played while the object was still hidden wins over the initial one.
    if (!played_) state_ = initialState;
}

void Animator::Update() { stateTime_ += world().clock().deltaTime; }

}  // namespace lc
