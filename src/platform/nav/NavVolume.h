#pragma once
// A box of its object that the navigation mesh is built from: `size` around
// `center`, in the object's own space, so it follows the object's position,
// rotation and scale. Moving, resizing, showing or hiding one rebuilds the
// tiles of the mesh it reaches, where it was and where it is, from the next
// navigation step on, a tile a frame (a millisecond or so each):
// they are for floors and furniture, not for things in motion. One that a
// tween moves or scales is built once, where the tween leaves it.
#include <bit>
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"

namespace lc {

class NavSystem;

class NavVolume : public Component {
public:
    enum class Kind { Floor, Obstacle };

    Vec3 center{0.0f};
    Vec3 size{1.0f};

    ~NavVolume() override;
    Kind kind() const { return kind_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit NavVolume(Kind kind) : kind_(kind) {}
    NavVolume(const NavVolume& other) : Component(other), center(other.center), size(other.size), kind_(other.kind_) {}

private:
    friend class NavSystem;
    // Whether the box differs from the one the current mesh was built from:
    // its own fields, or its object's transform chain (which keeps count of
    // its own changes). Asked of every volume every frame, so it is inline.
    bool ChangedSinceBuild() const {
        return gameObject().transform.version() != builtVersion_ ||
               (BitsApart(center, builtCenter_) | BitsApart(size, builtSize_)) != 0;
    }
    // The bits that differ, word by word (SameBits' test, in a form the
    // compiler keeps in registers).
    static std::uint32_t BitsApart(const Vec3& a, const Vec3& b) {
        return (std::bit_cast<std::uint32_t>(a.x) ^ std::bit_cast<std::uint32_t>(b.x)) |
               (std::bit_cast<std::uint32_t>(a.y) ^ std::bit_cast<std::uint32_t>(b.y)) |
               (std::bit_cast<std::uint32_t>(a.z) ^ std::bit_cast<std::uint32_t>(b.z));
    }
    // `min` and `max`: what the box covered seen from above (x, and z as y).
    void MarkBuilt(const Vec2& min, const Vec2& max);
    // As if it had never been built in: a box shown again is built anew.
    void ForgetBuilt();
    // What the box covered when it was last built in; false if never.
    bool BuiltArea(Vec2& min, Vec2& max) const;

    Kind kind_;
    NavSystem* system_ = nullptr;
    Vec3 builtCenter_{0.0f};
    Vec3 builtSize_{0.0f};
    std::uint64_t builtVersion_ = 0;  // 0: never built
    bool hasBuiltArea_ = false;
    Vec2 builtMin_{0.0f}, builtMax_{0.0f};
};

}  // namespace lc
