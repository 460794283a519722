/*
 * Creates tweens as records in a TweenSystem and hands out small handles to them. The factories go
 * through Begin, which adds a record for the owner, and then write the start and end values into
 * it. A handle holds just a slot and a generation, so setters and queries look the record up again
 * through Record. Once the tween has ended that lookup gives null, and a handle kept too long does
 * nothing.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/loop/World.h"
#include "platform/tween/TweenSystem.h"

namespace lc {

// Uses the system of the owner's own world. `moved` is null for value tweens, which write through
// a setter instead. `record` is an output for the caller to fill in at once; the generation tells
// this tween from a later one in the same slot.
Tween Tween::Begin(GameObject& owner, Transform* moved, TweenTarget target, float duration,
                   TweenRecord*& record) {
    TweenSystem& system = owner.world().System<TweenSystem>();
    std::uint32_t slot = 0;
    record = &system.Add(owner, target, duration, slot);
    record->transform = moved;
    return Tween(system, slot, record->generation);
}

TweenRecord* Tween::Record() const { return system_ ? system_->Find(slot_, generation_) : nullptr; }

Tween Tween::Move(Transform& t, const Vec3& worldTarget, float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(t.gameObject(), &t, TweenTarget::Position, duration, r);
    r->fromV = t.position();
    r->toV = worldTarget;
    return tween;
}

Tween Tween::MoveLocal(Transform& t, const Vec3& localTarget, float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(t.gameObject(), &t, TweenTarget::LocalPosition, duration, r);
    r->fromV = t.localPosition();
    r->toV = localTarget;
    return tween;
}

Tween Tween::MoveY(Transform& t, float worldY, float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(t.gameObject(), &t, TweenTarget::PositionY, duration, r);
    // Only the height is captured; x and z do not enter the record.
    r->fromN = t.position().y;
    r->toN = worldY;
    return tween;
}

Tween Tween::Rotate(Transform& t, const Quat& worldTarget, float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(t.gameObject(), &t, TweenTarget::Rotation, duration, r);
    // Blending rotations assumes unit quaternions, so both ends are normalized in case rounding or
    // the caller left them off length.
    r->fromQ = glm::normalize(t.rotation());
    r->toQ = glm::normalize(worldTarget);
    return tween;
}

Tween Tween::Rotate(Transform& t, const Vec3& worldEulerDegrees, float duration) {
    return Rotate(t, EulerToQuat(worldEulerDegrees), duration);
}

Tween Tween::RotateLocal(Transform& t, const Quat& localTarget, float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(t.gameObject(), &t, TweenTarget::LocalRotation, duration, r);
    r->fromQ = glm::normalize(t.localRotation());
    r->toQ = glm::normalize(localTarget);
    return tween;
}

Tween Tween::RotateLocal(Transform& t, const Vec3& localEulerDegrees, float duration) {
    return RotateLocal(t, EulerToQuat(localEulerDegrees), duration);
}

Tween Tween::Scale(Transform& t, const Vec3& localTarget, float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(t.gameObject(), &t, TweenTarget::LocalScale, duration, r);
    r->fromV = t.localScale();
    r->toV = localTarget;
    return tween;
}

Tween Tween::Scale(Transform& t, float uniformTarget, float duration) {
    // A target of 2 becomes (2, 2, 2), so uneven start proportions even out by the end.
    return Scale(t, Vec3(uniformTarget), duration);
}

Tween Tween::Jump(Transform& t, const Vec3& worldEnd, float height, int jumps, float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(t.gameObject(), &t, TweenTarget::Jump, duration, r);
    r->fromV = t.position();
    r->toV = worldEnd;
    r->height = height;
    // A count of 0 or below becomes 1, so the record holds at least one arc.
    r->jumps = std::max(jumps, 1);
    return tween;
}

Tween Tween::Fill(GameObject& owner, const std::function<float()>& get, std::function<void(float)> set, float to,
                  float duration) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(owner, nullptr, TweenTarget::Float, duration, r);
    // `get` is called once, here, and not kept, while `set` moves into the record. Clamping both
    // ends means a current value of 1.3 starts from 1.
    r->fromN = std::clamp(get(), 0.0f, 1.0f);
    r->toN = std::clamp(to, 0.0f, 1.0f);
    r->setFloat = std::move(set);
    return tween;
}

Tween Tween::Float(GameObject& owner, float from, float to, float duration, std::function<void(float)> set) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(owner, nullptr, TweenTarget::Float, duration, r);
    // Unlike Fill, the ends are taken as given, without a clamp.
    r->fromN = from;
    r->toN = to;
    r->setFloat = std::move(set);
    return tween;
}

Tween Tween::Int(GameObject& owner, int from, int to, float duration, std::function<void(int)> set) {
    TweenRecord* r = nullptr;
    Tween tween = Begin(owner, nullptr, TweenTarget::Int, duration, r);
    // Shares the number pair with Float; the Int target and setInt mark the difference.
    r->fromN = from;
    r->toN = to;
    r->setInt = std::move(set);
    return tween;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenRecord* r = Record()) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(TweenCall call) {
    // A second call replaces the first instead of adding to it. On an ended tween the function is
    // dropped without being run.
    if (TweenRecord* r = Record()) r->onComplete = std::move(call);
    return *this;
}

bool Tween::running() const { return Record() != nullptr; }

// Passing the generation keeps an old handle from restarting a later tween in its slot. KeptTween
// makes a new tween when this returns false.
bool Tween::Restart(double from, double to) { return system_ && system_->Restart(slot_, generation_, from, to); }

}  // namespace lc
