#pragma once
// Vector and rotation types shared by every part of the game.
// Conventions: Y is up, an object's forward is +Z in its own space, and
// Euler angles are in degrees, applied Z first, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

namespace lc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Red, green, blue, alpha from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 QuatToEuler(const Quat& q);
// Rotation that looks along `forward` with `up` as near as possible to up.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline Vec3 Forward(const Quat& q) { return q * Vec3(0, 0, 1); }
inline Vec3 Right(const Quat& q) { return q * Vec3(1, 0, 0); }
inline Vec3 Up(const Quat& q) { return q * Vec3(0, 1, 0); }

// Bits, not values: -0 and 0 differ, and a NaN equals itself, so that a
// value read back unchanged always compares equal. Word by word in line:
// the change checks of every transform and volume run it each frame.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint32_t) == 0);
    using Words = std::array<std::uint32_t, sizeof(T) / sizeof(std::uint32_t)>;
    const Words x = std::bit_cast<Words>(a);
    const Words y = std::bit_cast<Words>(b);
    std::uint32_t diff = 0;
    for (std::size_t i = 0; i < x.size(); ++i) diff |= x[i] ^ y[i];
    return diff == 0;
}

}  // namespace lc
