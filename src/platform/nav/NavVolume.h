#pragma once
// A box of its object that the navigation mesh is built from: `size` around
// `center`, in the object's own space, so it follows the object's position,
// rotation and scale. Moving, resizing, showing or hiding one rebuilds the
// whole mesh before the next navigation step (some milliseconds for the
// cafe): they are for floors and furniture, not for things in motion.
#include <cstdint>

#include "platform/scene/Component.h"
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
    // Whether the box differs from the one the current mesh was built from.
    bool ChangedSinceBuild() const { return Fingerprint() != builtFingerprint_; }
    void MarkBuilt() { builtFingerprint_ = Fingerprint(); }
    // Of the box and of the local position, rotation and scale of its object
    // and every parent: far cheaper to take every frame than world matrices.
    std::uint64_t Fingerprint() const;

    Kind kind_;
    NavSystem* system_ = nullptr;
    std::uint64_t builtFingerprint_ = 0;
};

}  // namespace lc
