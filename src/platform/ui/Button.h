#pragma once
// An interface element that calls the operations the scene binds to it when
// the player taps it: the pointer goes down on it and comes up on it again.
// A button that does not accept taps (a locked or sold-out card) ignores
// them and is drawn faded.
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/sceneio/ButtonCall.h"

namespace lc {

template <class T>
class Fields;

class Button final : public Component {
public:
    static void Describe(Fields<Button>& f);

    bool interactable = true;
    std::vector<ButtonCall> onClick;
    // Tints of the image on the same object while held down and while taps
    // are refused.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // What the finger hears when a tap lands (null: nothing); a refused tap
    // stays silent.
    AudioClipRef tapSound{"tap"};
    float tapVolume = 0.6f;

    bool acceptsTaps() const { return interactable && isActiveAndEnabled(); }
    // Calls every bound operation in order, as a tap does.
    void Click();

    void OnEnable() override;
};

}  // namespace lc
