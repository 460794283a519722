#pragma once
// Turns the primary pointer into button taps: a tap is the pointer going
// down on a button that accepts taps and coming up on the same button. Works
// the same headless (scripted input) and in a window. A tap that lands
// sounds the button's tap sound, one at a time: a quick second tap cuts
// the first.
#include "platform/audio/AudioOutput.h"
#include "platform/loop/WorldSystem.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/InterfaceWalk.h"

namespace lc {

class Button;

class TapHandler : public WorldSystem {
public:
    explicit TapHandler(World& world) : world_(world) {}
    int Order() const override { return system_order::kInterfaceTaps; }
    void FrameUpdate(float) override;

    // The button a tap at this screen point goes to: the handler of the
    // topmost element there that takes taps; nullptr when there is none.
    Button* ButtonAt(const Vec2& screenPixels);
    // The button held down now, if any (drawn pressed).
    Button* pressed() const { return pressed_.get(); }

private:
    void Down(const Vec2& at);
    void Up(const Vec2& at);
    void SoundTap(const Button& b);
    World& world_;
    InterfaceWalk walk_;
    Ref<Button> pressed_;
    AudioSourceId tapVoice_ = NextAudioSourceId();
};

}  // namespace lc
