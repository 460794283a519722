#pragma once
// The main camera glides after the player at a fixed offset, one step of the
// way per physics step; the prompts park it elsewhere while isTutorialOn.
#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

class Camera_Follow : public Component {
public:
    static InstanceSlot<Camera_Follow> instance;
    static void Describe(Fields<Camera_Follow>& f);

    Ref<GameObject> cashPos;
    bool isTutorialOn = false;

    Camera_Follow() = default;
    Camera_Follow(const Camera_Follow& other) = default;
    ~Camera_Follow() override;

    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<Transform> target;
    float smoothSpeed = 0.125f;
    Vec3 offset{0.0f};
};

}  // namespace lc
