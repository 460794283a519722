#pragma once
// The pause: Escape, the pause button or the window going out of sight
// stop the cafe's clock and open a small panel to resume, turn the sound on
// or off (kept in the save) and, on a desktop, quit. Nothing of the cafe
// moves while the panel is up; taps reach only the panel.
#include <string_view>

#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class PauseMenu : public Component {
public:
    static void Describe(Fields<PauseMenu>& f);
    static constexpr std::string_view kPauseKey = "Escape";
    static constexpr const char* kSoundOnText = "Sound: On";
    static constexpr const char* kSoundOffText = "Sound: Off";

    // The panel, hidden while the game runs.
    Ref<GameObject> pausePanel;
    // Quitting is for desktops: a phone's player leaves from the system.
    Ref<GameObject> quitButton;
    // The label of the sound button, telling the sound's state.
    Ref<GameObject> soundLabel;

    bool isPaused() const { return isPaused_; }

    void Start() override;
    void Update() override;

    // The operations of the panel's buttons.
    void Pause();
    void Resume();
    void ToggleSound();
    void Quit();

private:
    void FollowPauseKey();
    void FollowWindowSight();
    // The saved choice and the window's sight decide what is heard.
    void ApplySound();
    static bool SoundOff();

    bool isPaused_ = false;
    float timeScaleBeforePause_ = 1;
    bool windowHidden_ = false;
};

}  // namespace lc
