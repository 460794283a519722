#include "platform/anim/SitPose.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/anim/Animator.h"
#include "platform/loop/World.h"
#include "platform/render/PoseSource.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"

namespace lc {

void SitPose::Describe(Fields<SitPose>& f) {
    f.field("parameter", &SitPose::parameter);
    f.field("lift", &SitPose::lift);
    f.field("bend", &SitPose::bend);
    f.field("axis", &SitPose::axis);
    f.field("speed", &SitPose::speed);
}
LC_REGISTER_COMPONENT(SitPose)

void SitPose::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

namespace {
// One word of each, compared, and both stepped past it.
template <class Word>
bool SameWord(const char*& x, const char*& y) {
    Word u, v;
    std::memcpy(&u, x, sizeof u);
    std::memcpy(&v, y, sizeof v);
    x += sizeof u;
    y += sizeof v;
    return u == v;
}

// A settled part compares its parameter's name every frame: a few letters,
// compared in place a word at a time, the terminator that ends both
// strings included ("Sit" and its end are one word).
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    const char* x = a.c_str();
    const char* y = b.c_str();
    std::size_t left = a.size() + 1;
    for (; left >= sizeof(std::uint64_t); left -= sizeof(std::uint64_t))
        if (!SameWord<std::uint64_t>(x, y)) return false;
    if (left >= sizeof(std::uint32_t)) {
        if (!SameWord<std::uint32_t>(x, y)) return false;
        left -= sizeof(std::uint32_t);
    }
    for (; left > 0; --left)
        if (*x++ != *y++) return false;
    return true;
}
}  // namespace

// The scene's version is looked at before the kept controller is: while it
// is the one the part last followed at, the kept controller is the one a
// search would find.
bool SitPose::Settled() const {
    return settled_ && seenAnimator_ && gameObject().scene().shapeVersion() == seenVersion_ &&
           seenAnimator_->valueChanges() == seenChanges_ && SameName(parameter, seenParameter_);
}

// Out of line: found again only when the scene changed. An animator is
// known as one from its type's kept answer, so its pose side is reached
// without a cast.
[[gnu::noinline]] SitPose::Source SitPose::NearestSource(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components()) {
            if (const Animator* animator = GameObject::As<const Animator>(*c)) return {animator, animator};
            if (const PoseSource* pose = GameObject::As<const PoseSource>(*c)) return {pose, nullptr};
        }
    return {};
}

// A part settled in the pose its controller asks for rests until one of
// the controller's values changes or the tree does: seated customers' parts
// cost nothing in their frames.
void SitPose::LateUpdate() {
    if (!Settled()) Follow(source_.Find(gameObject(), NearestSource));
    if (Settled() && seenAnimator_->WakeOnChange(*this)) Rest();
}

// Apart from the look above, so that a part at rest, nearly every part
// every frame, costs its check and no more.
[[gnu::noinline]] void SitPose::Follow(const Source& found) {
    const PoseSource* source = found.pose;
    if (source_.version() != seenVersion_) {
        seenVersion_ = source_.version();
        seenAnimator_ = found.animator;
    }
    if (seenAnimator_) seenChanges_ = seenAnimator_->valueChanges();
    if (!SameName(parameter, seenParameter_)) seenParameter_ = parameter;
    const float wanted = source && !parameter.empty() ? std::clamp(source->GetFloat(parameter), 0.0f, 1.0f) : 0.0f;
    settled_ = wanted == amount_;
    if (settled_) return;
    const float step = std::max(speed, 0.0f) * world().clock().deltaTime;
    amount_ = speed <= 0.0f ? wanted : wanted > amount_ ? std::min(wanted, amount_ + step) : std::max(wanted, amount_ - step);
    Apply();
}

void SitPose::Apply() {
    transform().SetLocalPosition(restPosition_ + lift * amount_);
    const float len = glm::length(axis);
    const Quat turn = len > 1e-6f ? glm::angleAxis(glm::radians(bend * amount_), axis / len) : kIdentity;
    transform().SetLocalRotation(restRotation_ * turn);
}

}  // namespace lc
