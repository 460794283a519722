/*
 * Checks on each update whether one of the six prompt texts is showing and sets the backdrop
 * volume only when that answer changes, with ducked_ remembering the last one applied.
 */
#include "tutorial/PromptDucking.h"

#include "platform/audio/AudioOutput.h"
#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"
#include "tutorial/Tutorial.h"

namespace lc {

LC_REGISTER_COMPONENT(PromptDucking)

void PromptDucking::Describe(Fields<PromptDucking>& f) { f.field("duckedVolume", &PromptDucking::duckedVolume); }

bool PromptDucking::PromptUp() {
    const Tutorial* board = Tutorial::instance;
    if (!board) return false;
    for (const Ref<GameObject>* text : {&board->tutorialText1, &board->tutorialText2, &board->tutorialText3,
                                        &board->tutorialText4, &board->tutorialText5, &board->tutorialText6}) {
        // A text under a hidden parent does not count, even if it is switched on itself.
        const GameObject* o = text->get();
        if (o && o->activeInHierarchy()) return true;
    }
    return false;
}

void PromptDucking::Update() {
    const bool up = PromptUp();
    if (up != ducked_) SetDucked(up);
}

// A ducking left behind would keep the music low for the rest of the run.
void PromptDucking::OnDisable() {
    if (ducked_) SetDucked(false);
}

void PromptDucking::SetDucked(bool ducked) {
    ducked_ = ducked;
    // Coming back sets the full level, 1.0, not whatever the bus had before the prompt.
    world().services().Get<AudioOutput>().SetBusVolume(AudioBus::Backdrop, ducked ? duckedVolume : 1.0f);
}

}  // namespace lc
