#include "platform/input/InputService.h"

#include "platform/loop/World.h"

namespace lc {

std::int64_t InputService::ThisFrame() {
    World* w = World::Current();
    return w ? w->clock().frameCount : 0;
}

// Events arrive between frames, so they belong to the frame about to run.
std::int64_t InputService::NextFrame() { return ThisFrame() + 1; }

void InputService::KeyDown(std::string_view key) { keys_.insert(std::string(key)); }
void InputService::KeyUp(std::string_view key) { keys_.erase(std::string(key)); }

void InputService::PointerDown(const Vec2& p) {
    position_ = p;
    if (held_) return;
    held_ = true;
    downFrame_ = NextFrame();
}

void InputService::PointerMove(const Vec2& p) { position_ = p; }

void InputService::PointerUp() {
    if (!held_) return;
    held_ = false;
    upFrame_ = NextFrame();
}

void InputService::ReleaseAll() {
    keys_.clear();
    PointerUp();
}

bool InputService::GetKey(std::string_view key) const { return keys_.count(std::string(key)) != 0; }

float InputService::GetAxisRaw(std::string_view axis) const {
    auto either = [this](const char* a, const char* b) { return GetKey(a) || GetKey(b); };
    float v = 0;
    if (axis == "Horizontal") {
        if (either("Right", "D")) v += 1;
        if (either("Left", "A")) v -= 1;
    } else if (axis == "Vertical") {
        if (either("Up", "W")) v += 1;
        if (either("Down", "S")) v -= 1;
    }
    return v;
}

bool InputService::pointerDown() const { return downFrame_ == ThisFrame(); }
bool InputService::pointerUp() const { return upFrame_ == ThisFrame(); }

InputService& Input::service() { return World::Current()->services().Get<InputService>(); }

}  // namespace lc
