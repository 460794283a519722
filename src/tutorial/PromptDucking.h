#pragma once
// While a tutorial prompt is up the music and the room's murmur step back,
// so the player reads the prompt; they come back when it goes. The effects
// stay as they are: they answer what the player does.
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class PromptDucking : public Component {
public:
    static void Describe(Fields<PromptDucking>& f);

    // The backdrop's level under a prompt, 0 to 1.
    float duckedVolume = 0.35f;

    void Update() override;
    void OnDisable() override;

    // A prompt's text is on screen.
    static bool PromptUp();

private:
    void SetDucked(bool ducked);
    bool ducked_ = false;
};

}  // namespace lc
