#pragma once
// Walks the player to a place the way a person does on a phone: a finger
// held on the screen and pushed the way to go, as the virtual stick reads
// it. The way is found with a path query on the navigation mesh the
// customers walk, and followed corner by corner.
#include <optional>
#include <vector>

#include "platform/scene/Math.h"

namespace lc {

class InputService;
class World;

class AutoplayWalker {
public:
    // Where the finger goes down, in screen pixels, and how far it pushes.
    static constexpr float kStickX = 270.0f, kStickY = 480.0f, kPush = 90.0f;
    // Nearer than this to a corner of the path, it heads for the next one.
    static constexpr float kCornerReached = 0.4f;
    // The path is found again this often, and when the goal moves.
    static constexpr double kReplanSeconds = 0.5;
    // Held this long without the player moving, the finger comes up and goes
    // down again: a touch made while the player was held by a prompt or the
    // panel does not anchor the stick, so the push would go astray.
    static constexpr double kRetouchSeconds = 0.3;
    // Still not moving after this, it is caught on something (a corner, a
    // person in the way): it steps sideways for a moment, one side then the
    // other, as a person would.
    static constexpr double kCaughtSeconds = 1.0;
    static constexpr double kSidestepSeconds = 0.6;

    explicit AutoplayWalker(World& world) : world_(world) {}

    // Before a frame: push toward `goal` from `player`, or let go when there
    // is none or the player stands within `near` of it. True while walking.
    bool Steer(InputService& input, const Vec3& player, const std::optional<Vec3>& goal, float near);
    // Lets go of the screen.
    void LetGo(InputService& input);
    bool holding() const { return holding_; }
    const std::vector<Vec3>& path() const { return path_; }

private:
    World& world_;
    std::vector<Vec3> path_;
    std::size_t nextCorner_ = 0;  // the corner of path_ it heads for
    Vec3 planned_{0.0f};
    double plannedAt_ = -1e9;
    bool holding_ = false;
    Vec3 lastMoved_{0.0f};
    double lastMovedAt_ = 0;
    double lastRetouchAt_ = 0;
    double sidestepUntil_ = -1;
    float sidestepSide_ = 1.0f;
};

}  // namespace lc
