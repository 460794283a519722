#pragma once
// Tweens: a value animated over a duration along an easing curve, with an
// optional call at the end.
//
//     Tween::Move(coin.transform, target, 0.5f).SetEase(Ease::Linear).SetUnscaled()
//         .OnComplete([&coin] { coin.scene().Destroy(coin); });
//     Tween::Jump(note.transform, pad.position(), 3.0f, 1, 0.5f);
//     Tween::Int(*this, &Controller_Player::Templaddus, finalTotal, waiting);
//
// Rules:
//   - Every tween has an owner object: the object of the transform it moves,
//     or the one given for a value. A tween whose owner is destroyed (or
//     marked for destruction this frame) is dropped without its call.
//   - A tween on an inactive object keeps running and ends as usual, so an
//     object hidden and shown again mid-tween is where the tween says.
//   - Tweens are never cancelled. Several on one value all run; each frame
//     they write in the order they were started, so the latest one wins.
//   - Start values are read when the tween is made. The value first moves in
//     the next frame: a tween made in a frame whose game time is t writes
//     eased(elapsed / duration) in each later frame, elapsed being the
//     frame's time minus t. In the first frame whose time is at least
//     t + duration it writes the end value exactly and then makes its call,
//     once. A duration of 0 or less ends in the next frame.
//   - Game time by default (stretched by timeScale, stopped at 0);
//     SetUnscaled() uses real time.
//   - Easing: Ease::OutQuad unless SetEase says otherwise.
//   - Int tweens hand their setter the eased value rounded half away from
//     zero (2.5 -> 3, -2.5 -> -3), and exactly the end value at the end.
//
// The handle is for the chained setters right after making a tween; once
// the tween has ended they do nothing.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRecord.h"

namespace lc {

class GameObject;
class Transform;
class TweenSystem;

class Tween {
public:
    // Positions: world, local, or only the world height.
    static Tween Move(Transform& t, const Vec3& worldTarget, float duration);
    static Tween MoveLocal(Transform& t, const Vec3& localTarget, float duration);
    static Tween MoveY(Transform& t, float worldY, float duration);
    // Rotations turn the shorter way; Euler angles are in degrees.
    static Tween Rotate(Transform& t, const Quat& worldTarget, float duration);
    static Tween Rotate(Transform& t, const Vec3& worldEulerDegrees, float duration);
    static Tween RotateLocal(Transform& t, const Quat& localTarget, float duration);
    static Tween RotateLocal(Transform& t, const Vec3& localEulerDegrees, float duration);
    static Tween Scale(Transform& t, const Vec3& localTarget, float duration);
    static Tween Scale(Transform& t, float uniformTarget, float duration);
    // Along the straight line to `worldEnd`, rising `height` above it and
    // back `jumps` times (at least once), landing exactly on `worldEnd`.
    static Tween Jump(Transform& t, const Vec3& worldEnd, float height, int jumps, float duration);

    // A fill amount, kept in [0, 1], read and written through the pair.
    static Tween Fill(GameObject& owner, const std::function<float()>& get, std::function<void(float)> set,
                      float to, float duration);
    template <class C, class M>
    static Tween Fill(C& owner, float M::*field, float to, float duration);

    static Tween Float(GameObject& owner, float from, float to, float duration, std::function<void(float)> set);
    // A float field of a component, from its current value.
    template <class C, class M>
    static Tween Float(C& owner, float M::*field, float to, float duration);

    static Tween Int(GameObject& owner, int from, int to, float duration, std::function<void(int)> set);
    // An int field of a component, from its current value.
    template <class C, class M>
    static Tween Int(C& owner, int M::*field, int to, float duration);

    Tween& SetEase(Ease ease);
    Tween& SetUnscaled(bool unscaled = true);
    // Called once, right after the end value is written.
    Tween& OnComplete(TweenCall call);
    bool running() const;
    // A running Float or Int tween is taken back before its end, without
    // its call, and its slot starts again now from `from` to `to`, with the
    // same setter, duration, easing and call: it writes after every tween
    // started before now, as a new one would. A step that starts the same
    // tween every frame then keeps one running instead of a pile of them.
    // False, doing nothing, once the tween has ended or when called from a
    // tween's setter or call (make a new tween there).
    bool Restart(double from, double to);

private:
    Tween(TweenSystem& system, std::uint32_t slot, std::uint32_t generation)
        : system_(&system), slot_(slot), generation_(generation) {}
    // A new tween of `owner`, moving `moved` when it drives a transform.
    static Tween Begin(GameObject& owner, Transform* moved, TweenTarget target, float duration,
                       TweenRecord*& record);
    TweenRecord* Record() const;

    template <class C, class M>
    static M& FieldOwner(C& owner) {
        static_assert(std::is_base_of_v<Component, C> && std::is_base_of_v<M, C>,
                      "a field tween needs a component and one of its own fields");
        return owner;
    }

    TweenSystem* system_;
    std::uint32_t slot_;
    std::uint32_t generation_;
};

template <class C, class M>
Tween Tween::Fill(C& owner, float M::*field, float to, float duration) {
    M& holder = FieldOwner<C, M>(owner);
    return Fill(
        owner.gameObject(), [&holder, field] { return holder.*field; },
        [&holder, field](float v) { holder.*field = v; }, to, duration);
}

template <class C, class M>
Tween Tween::Float(C& owner, float M::*field, float to, float duration) {
    M& holder = FieldOwner<C, M>(owner);
    return Float(owner.gameObject(), holder.*field, to, duration, [&holder, field](float v) { holder.*field = v; });
}

template <class C, class M>
Tween Tween::Int(C& owner, int M::*field, int to, float duration) {
    M& holder = FieldOwner<C, M>(owner);
    return Int(owner.gameObject(), holder.*field, to, duration, [&holder, field](int v) { holder.*field = v; });
}

}  // namespace lc
