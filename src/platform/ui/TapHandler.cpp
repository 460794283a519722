/*
 * Turns the pointer's edges of each frame into a press and a release. Down keeps the button under
 * the pointer in pressed_, and Up clicks it only if the pointer is still over that same button.
 * Both ask ButtonAt, which refreshes the layout and collects the elements again before it tests
 * them.
 */
#include "platform/ui/TapHandler.h"

#include <algorithm>

#include "platform/audio/ClipBank.h"
#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace lc {

void TapHandler::FrameUpdate(float) {
    InputService& input = world_.services().Get<InputService>();
    const bool down = input.pointerDown();
    const bool up = input.pointerUp();
    if (!down && !up) return;
    const Vec2 at = input.pointerPosition();
    // Both edges in one frame: held now means the old press ended before
    // the new one began.
    if (down && up && input.pointerHeld()) {
        Up(at);
        Down(at);
        return;
    }
    // With both edges and nothing held now, the press came first, so a tap that fits inside one
    // frame still clicks.
    if (down) Down(at);
    if (up) Up(at);
}

void TapHandler::Down(const Vec2& at) {
    Button* b = ButtonAt(at);
    pressed_.Reset(b && b->acceptsTaps() ? b : nullptr);
}

void TapHandler::Up(const Vec2& at) {
    Button* b = pressed_.get();
    // Cleared before the checks, so a release that lands elsewhere ends the press too.
    pressed_.Reset();
    if (!b || !b->acceptsTaps() || ButtonAt(at) != b) return;
    // Before the click: the operation may destroy the button.
    SoundTap(*b);
    b->Click();
}

void TapHandler::SoundTap(const Button& b) {
    if (b.tapSound.empty()) return;
    const AudioClip* clip = ClipBank::Shared().Find(b.tapSound.name);
    world_.services().Get<AudioOutput>().Play(tapVoice_, clip, std::clamp(b.tapVolume, 0.0f, 1.0f), false,
                                              AudioBus::Effects, world_.clock().time);
}

Button* TapHandler::ButtonAt(const Vec2& p) {
    world_.System<InterfaceLayout>().Refresh();
    walk_.Collect(world_.scene(), world_.services().Get<Screen>());
    const auto& items = walk_.items();
    // Backwards through the drawing order, the topmost element comes first. A blocking element
    // without a button returns nullptr and so swallows the tap.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->BlocksTaps() && it->Contains(p)) return it->handler;
    return nullptr;
}

}  // namespace lc
