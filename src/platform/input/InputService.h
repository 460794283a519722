#pragma once
// Keyboard and primary-pointer state of one World, fed by a backend (the
// window's events or an input script) between frames and read by the game
// during the frame. An edge ("went down", "went up") is visible during the
// frame that follows the event, and, read from a physics step, during the
// first physics step after the event: a frame that runs no physics step does
// not swallow a touch-down.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/scene/Math.h"

namespace lc {

struct Clock;
class World;

// One call of the feeding side, as a recorder hears it.
struct InputFeed {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
    Kind kind = Kind::KeyDown;
    std::string_view key;  // for the key kinds
    Vec2 position{0.0f};   // for PointerDown and PointerMove
};

class InputService {
public:
    static std::unique_ptr<InputService> CreateDefault() { return std::make_unique<InputService>(); }
    // Edges are stamped with the frame and physics step of this World's clock.
    void BindWorld(World& world);

    // Hears every feeding call in the order it comes, whatever the backend
    // (a replay recorder writes them down); empty to stop listening.
    void SetFeedListener(std::function<void(const InputFeed&)> listener) { listener_ = std::move(listener); }

    // Feeding. Key names: "Left", "Right", "Up", "Down", "A", "D", "W", "S", ...
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    void PointerDown(const Vec2& screenPixels);
    void PointerMove(const Vec2& screenPixels);
    void PointerUp();
    void ReleaseAll();

    // Reading. "Horizontal": Right/D +1, Left/A -1; "Vertical": Up/W +1,
    // Down/S -1; both held or none: 0. Any other axis reads 0.
    float GetAxisRaw(std::string_view axis) const;
    bool GetKey(std::string_view key) const;
    // The key went down in this frame, even if it is already up again: a
    // quick tap on a slow frame is not lost.
    bool GetKeyDown(std::string_view key) const;
    // The pointer went down (or up) in this frame; it is held now.
    bool pointerDown() const;
    bool pointerUp() const;
    bool pointerHeld() const { return held_; }
    // Screen pixels, origin at the bottom left, y up.
    Vec2 pointerPosition() const { return position_; }
    // Where the pointer went down last, wherever it has moved since (a
    // finger may move in the same frame, before any step has seen it go down).
    Vec2 pointerDownPosition() const { return downAt_; }

private:
    struct Moment {
        std::int64_t frame = -1;
        std::int64_t step = -1;
    };
    Moment Upcoming() const;
    bool IsNow(const Moment& m) const;
    void Tell(InputFeed::Kind kind, std::string_view key, const Vec2& position) const;
    std::function<void(const InputFeed&)> listener_;
    const Clock* clock_ = nullptr;

    // The keys held now, in a table that never grows: pressing and letting
    // go allocates nothing. No keyboard reports more keys at once than this,
    // nor key names longer.
    static constexpr std::size_t kMaxHeldKeys = 16;
    static constexpr std::size_t kMaxKeyName = 31;
    struct HeldKey {
        std::array<char, kMaxKeyName> name{};
        std::uint8_t length = 0;  // 0: a free entry
        std::string_view view() const { return {name.data(), length}; }
    };
    HeldKey* Find(std::string_view key);
    const HeldKey* Find(std::string_view key) const;
    std::array<HeldKey, kMaxHeldKeys> keys_{};
    // How many of the keys held now push each way (right, left, up, down).
    std::array<std::uint8_t, 4> axisHeld_{};
    void CountAxisKeys();
    // The last presses, newest overwriting oldest: more keys than this
    // never go down within one frame.
    static constexpr std::size_t kRecentPresses = 8;
    struct Press {
        HeldKey key;
        Moment at;
    };
    std::array<Press, kRecentPresses> presses_{};
    std::size_t nextPress_ = 0;
    Vec2 position_{0.0f};
    Vec2 downAt_{0.0f};
    bool held_ = false;
    Moment down_, up_;
};

// The current World's input, as the game reads it.
struct Input {
    static InputService& service();
    static float GetAxisRaw(std::string_view axis) { return service().GetAxisRaw(axis); }
    // Pointer 0 is the primary one: mouse button 0 or the first finger.
    static bool GetMouseButtonDown(int button) { return button == 0 && service().pointerDown(); }
    static bool GetMouseButton(int button) { return button == 0 && service().pointerHeld(); }
    static bool GetMouseButtonUp(int button) { return button == 0 && service().pointerUp(); }
    static Vec3 mousePosition() { return Vec3(service().pointerPosition(), 0.0f); }
    static Vec3 mouseDownPosition() { return Vec3(service().pointerDownPosition(), 0.0f); }
};

}  // namespace lc
