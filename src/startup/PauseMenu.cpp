/*
 * Stops and restarts the game clock, shows the pause panel to match, and mutes the sound. The
 * buttons, the pause key and the window going out of sight all go through the same Pause and
 * Resume, which share isPaused_ and the saved time scale. Muting is worked out anew from the saved
 * choice and the window's state whenever either changes.
 */
#include "startup/PauseMenu.h"

#include "platform/app/ApplicationService.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/InputService.h"
#include "platform/loop/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sceneio/Registry.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"

namespace lc {

LC_REGISTER_COMPONENT(PauseMenu)

void PauseMenu::Describe(Fields<PauseMenu>& f) {
    f.field("pausePanel", &PauseMenu::pausePanel);
    f.field("quitButton", &PauseMenu::quitButton);
    f.field("soundLabel", &PauseMenu::soundLabel);
    f.operation("Pause", &PauseMenu::Pause);
    f.operation("Resume", &PauseMenu::Resume);
    f.operation("ToggleSound", &PauseMenu::ToggleSound);
    f.operation("Quit", &PauseMenu::Quit);
}

void PauseMenu::Start() {
    scene::SetShown(quitButton.get(), Application::platform() == PlatformKind::Desktop);
    scene::Hide(pausePanel.get());
    ApplySound();
}

// Runs while paused too: the clock stops, frames do not.
void PauseMenu::Update() {
    // The key comes first, so if it resumes the game in the very frame the window is hidden, the
    // window check pauses it again.
    FollowPauseKey();
    FollowWindowSight();
}

void PauseMenu::FollowPauseKey() {
    if (!Input::service().GetKeyDown(kPauseKey)) return;
    if (isPaused_) Resume();
    else Pause();
}

// A window sent out of sight pauses and goes quiet; when it comes back the
// panel waits for the player, who may not be looking yet.
void PauseMenu::FollowWindowSight() {
    const bool hidden = Application::hidden();
    // Acts only on a change; otherwise a hidden window would call Pause and ApplySound every
    // frame.
    if (hidden == windowHidden_) return;
    // Stored before ApplySound, which reads it to decide on muting.
    windowHidden_ = hidden;
    if (hidden) Pause();
    ApplySound();
}

void PauseMenu::Pause() {
    // A second Pause would save the stopped clock's 0 as the scale to return to, and Resume would
    // then leave the game standing still.
    if (isPaused_) return;
    isPaused_ = true;
    timeScaleBeforePause_ = Time::timeScale();
    Time::SetTimeScale(0);
    scene::Show(pausePanel.get());
}

void PauseMenu::Resume() {
    if (!isPaused_) return;
    isPaused_ = false;
    Time::SetTimeScale(timeScaleBeforePause_);
    scene::Hide(pausePanel.get());
}

bool PauseMenu::SoundOff() { return Prefs::GetInt(keys::SoundOff) != 0; }

void PauseMenu::ToggleSound() {
    Prefs::SetInt(keys::SoundOff, SoundOff() ? 0 : 1);
    ApplySound();
}

void PauseMenu::ApplySound() {
    const bool off = SoundOff();
    // A hidden window mutes without touching the saved choice, so the label can read "Sound: On"
    // while nothing is heard.
    world().services().Get<AudioOutput>().SetMuted(off || windowHidden_);
    scene::SetText(soundLabel.get(), off ? kSoundOffText : kSoundOnText);
}

void PauseMenu::Quit() {
    // Checked here as well as by hiding the button, because Quit is a registered operation.
    if (Application::platform() != PlatformKind::Desktop) return;
    Application::Quit();
}

}  // namespace lc
