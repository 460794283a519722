#include "platform/anim/Animator.h"

#include <bit>
#include <cstdint>

#include "platform/log/Assert.h"
#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"

namespace lc {

void Animator::Describe(Fields<Animator>& f) { f.field("initialState", &Animator::initialState); }

LC_REGISTER_COMPONENT(Animator)

const Animator::Parameter& Animator::parameter(std::size_t i) const {
    LC_ASSERT(i < parameterCount_, "an animation parameter read past the last one");
    return i < kInlineParameters ? firstParameters_[i] : moreParameters_[i - kInlineParameters];
}

std::size_t Animator::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < parameterCount_; ++i)
        if (parameter(i).name == name) return i;
    return parameterCount_;
}

void Animator::SetFloat(std::string_view name, float value) {
    const std::size_t i = IndexOf(name);
    if (i < parameterCount_) {
        float& held = At(i).value;
        // The same value again (a blend set every frame) is no change; a bit
        // for bit comparison keeps -0 and NaN apart from their look-alikes.
        if (std::bit_cast<std::uint32_t>(held) != std::bit_cast<std::uint32_t>(value)) Changed();
        held = value;
        return;
    }
    Changed();
    if (parameterCount_ < kInlineParameters)
        firstParameters_[parameterCount_] = {std::string(name), value};
    else
        moreParameters_.push_back({std::string(name), value});
    ++parameterCount_;
}

float Animator::GetFloat(std::string_view name) const {
    const std::size_t i = IndexOf(name);
    return i < parameterCount_ ? parameter(i).value : 0.0f;
}

void Animator::Play(std::string_view state) {
    played_ = true;
    if (state == state_) return;
    state_.assign(state);
    stateTime_ = 0;
    WakeFollowers();
}

void Animator::Awake() {
    // A state played while the object was still hidden wins over the initial one.
    if (!played_) state_ = initialState;
    WakeFollowers();
}

void Animator::Changed() {
    ++valueChanges_;
    WakeFollowers();
}

bool Animator::WakeOnChange(Component& part) const {
    const std::uint64_t shape = gameObject().scene().shapeVersion();
    if (followersShape_ != shape) {
        followerCount_ = 0;
        followersShape_ = shape;
    }
    for (std::size_t i = 0; i < followerCount_; ++i)
        if (followers_[i] == &part) return true;
    if (followerCount_ == followers_.size()) return false;
    followers_[followerCount_++] = &part;
    return true;
}

// A change of the tree since they were listed woke them all already, and a
// listed part may be gone since: the list is only dropped then.
void Animator::WakeFollowers() {
    if (followerCount_ == 0) return;
    if (followersShape_ == gameObject().scene().shapeVersion())
        for (std::size_t i = 0; i < followerCount_; ++i) followers_[i]->WakeFromRest();
    followerCount_ = 0;
}

void Animator::Update() { stateTime_ += world().clock().deltaTime; }

}  // namespace lc
