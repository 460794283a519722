// How every prompt ends: the text stays up a while, then the camera flies
// back to where the prompt found it and the player is free again.
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

void Tutorial::StartPromptReturn(GameObject* text, GameObject* otherText, Flight back) {
    StartRoutine(ReturnAfterText(Ref<GameObject>(text), Ref<GameObject>(otherText), back));
}

void Tutorial::StartBackTOPosition() {
    StartPromptReturn(tutorialText3.get(), tutorialText4.get(), Flight::Local);
}

Routine Tutorial::BackTOPosition() {
    return ReturnAfterText(tutorialText1, {}, kGroundCashPrompt.back);
}

Routine Tutorial::Back() { return ReturnAfterText(tutorialText2, {}, kTutorialPadPrompt.back); }

Routine Tutorial::ReturnAfterText(Ref<GameObject> text, Ref<GameObject> otherText, Flight back) {
    co_await Wait(kTextSeconds);
    scene::Hide(otherText.get());
    HidePromptText(text.get());
    // The camera goes back to the place saved last: when prompts overlap,
    // every return that starts after the later one began ends there.
    FlyCamera(temp, back, [this] { ReleasePlayerAndCamera(); });
}

}  // namespace lc
