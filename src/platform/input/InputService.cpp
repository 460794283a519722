#include "platform/input/InputService.h"

#include <algorithm>
#include <bit>

#include "platform/loop/World.h"

namespace lc {

// Events arrive between frames: they belong to the frame about to run and
// to the next physics step.
InputService::Moment InputService::Upcoming() const {
    if (!clock_) return {1, 0};
    return {clock_->frameCount + 1, clock_->fixedStepCount};
}

bool InputService::IsNow(const Moment& m) const {
    if (!clock_) return false;
    return clock_->inFixedStep ? m.step == clock_->fixedStepCount : m.frame == clock_->frameCount;
}

void InputService::BindWorld(World& world) { clock_ = &world.clock(); }

InputService::HeldKey* InputService::Find(std::string_view key) {
    for (HeldKey& k : keys_)
        if (k.length != 0 && k.view() == key) return &k;
    return nullptr;
}

const InputService::HeldKey* InputService::Find(std::string_view key) const {
    return const_cast<InputService*>(this)->Find(key);
}

void InputService::Tell(InputFeed::Kind kind, std::string_view key, const Vec2& position) const {
    if (listener_) listener_(InputFeed{kind, key, position});
}

namespace {

// The keys the two axes read, one bit each.
constexpr std::uint8_t kRight = 1, kLeft = 2, kUp = 4, kDown = 8;

std::uint8_t AxisBit(std::string_view key) {
    if (key == "Right" || key == "D") return kRight;
    if (key == "Left" || key == "A") return kLeft;
    if (key == "Up" || key == "W") return kUp;
    if (key == "Down" || key == "S") return kDown;
    return 0;
}

}  // namespace

// The axis keys held now, worked out when a key goes down or up: the player
// reads both axes every physics step, and a key changes far more rarely.
void InputService::CountAxisKeys() {
    for (std::uint8_t& n : axisHeld_) n = 0;
    for (const HeldKey& k : keys_)
        if (k.length != 0)
            if (const std::uint8_t bit = AxisBit(k.view()); bit != 0) ++axisHeld_[std::countr_zero(bit)];
}

// A name no key has, or a seventeenth key held at once, is not kept.
void InputService::KeyDown(std::string_view key) {
    Tell(InputFeed::Kind::KeyDown, key, position_);
    if (key.empty() || key.size() > kMaxKeyName || Find(key)) return;
    const auto keep = [key](HeldKey& k) {
        std::copy(key.begin(), key.end(), k.name.begin());
        k.length = static_cast<std::uint8_t>(key.size());
    };
    Press& press = presses_[nextPress_++ % kRecentPresses];
    keep(press.key);
    press.at = Upcoming();
    for (HeldKey& k : keys_)
        if (k.length == 0) {
            keep(k);
            CountAxisKeys();
            return;
        }
}

void InputService::KeyUp(std::string_view key) {
    Tell(InputFeed::Kind::KeyUp, key, position_);
    if (HeldKey* k = Find(key)) {
        k->length = 0;
        CountAxisKeys();
    }
}

void InputService::PointerDown(const Vec2& p) {
    Tell(InputFeed::Kind::PointerDown, {}, p);
    position_ = p;
    if (held_) return;
    held_ = true;
    downAt_ = p;
    down_ = Upcoming();
}

void InputService::PointerMove(const Vec2& p) {
    Tell(InputFeed::Kind::PointerMove, {}, p);
    position_ = p;
}

void InputService::PointerUp() {
    Tell(InputFeed::Kind::PointerUp, {}, position_);
    if (!held_) return;
    held_ = false;
    up_ = Upcoming();
}

void InputService::ReleaseAll() {
    // Told as one key-up per held key, so that a listener can play it back.
    for (HeldKey& k : keys_)
        if (k.length != 0) KeyUp(k.view());
    PointerUp();
}

bool InputService::GetKey(std::string_view key) const { return !key.empty() && Find(key) != nullptr; }

bool InputService::GetKeyDown(std::string_view key) const {
    if (key.empty()) return false;
    for (const Press& p : presses_)
        if (p.key.length != 0 && p.key.view() == key && IsNow(p.at)) return true;
    return false;
}

float InputService::GetAxisRaw(std::string_view axis) const {
    const auto held = [this](std::uint8_t bit) { return axisHeld_[std::countr_zero(bit)] != 0; };
    float v = 0;
    if (axis == "Horizontal") {
        if (held(kRight)) v += 1;
        if (held(kLeft)) v -= 1;
    } else if (axis == "Vertical") {
        if (held(kUp)) v += 1;
        if (held(kDown)) v -= 1;
    }
    return v;
}

bool InputService::pointerDown() const { return IsNow(down_); }
bool InputService::pointerUp() const { return IsNow(up_); }

InputService& Input::service() { return World::Current()->services().Get<InputService>(); }

}  // namespace lc
