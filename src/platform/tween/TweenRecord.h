#pragma once
// One running tween as the TweenSystem keeps it: what it drives, from where
// to where, and when it started.
#include <cstdint>
#include <functional>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCall.h"

namespace lc {

class GameObject;
class Transform;

enum class TweenTarget : std::uint8_t {
    Position,
    LocalPosition,
    PositionY,
    Rotation,
    LocalRotation,
    LocalScale,
    Jump,
    Float,
    Int,
};

struct TweenRecord {
    std::function<void(float)> setFloat;
    std::function<void(int)> setInt;
    TweenCall onComplete;
    Transform* transform = nullptr;  // valid while the owner lives
    GameObject* owner = nullptr;
    ObjectHandle ownerHandle;
    Vec3 fromV{0.0f}, toV{0.0f};
    Quat fromQ = kIdentity, toQ = kIdentity;
    double fromN = 0, toN = 0;
    float height = 0;
    int jumps = 1;
    float duration = 0;
    double startTime = 0, startUnscaledTime = 0;
    std::int64_t startFrame = 0;
    std::uint32_t generation = 1;
    Ease ease = kDefaultEase;
    TweenTarget target = TweenTarget::Float;
    bool unscaled = false;
    bool live = false;
};

}  // namespace lc
