/*
 * Works out a burst from its start time alone: Play stores the world clock, age subtracts it, and
 * SparkAt turns an index and an age into offset, size and opacity, storing nothing per spark.
 * Update only removes the finished object.
 */
#include "platform/render/ParticleBurst.h"

#include "platform/sceneio/Registry.h"
#include "platform/ui/SpriteCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/loop/World.h"

namespace lc {

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f.field("count", &ParticleBurst::count);
    f.field("duration", &ParticleBurst::duration);
    f.field("speed", &ParticleBurst::speed);
    f.field("size", &ParticleBurst::size);
    f.field("gravity", &ParticleBurst::gravity);
    f.field("color", &ParticleBurst::color);
    f.field("sprite", &ParticleBurst::sprite);
    f.field("destroyWhenDone", &ParticleBurst::destroyWhenDone);
}

void ParticleBurst::Play() { startTime_ = world().clock().time; }

void ParticleBurst::OnEnable() { Play(); }

float ParticleBurst::age() const {
    if (startTime_ < 0) return -1.0f;
    // Subtracted as doubles and narrowed afterwards, so a large clock value does not coarsen the
    // age.
    return static_cast<float>(gameObject().world().clock().time - startTime_);
}

bool ParticleBurst::isPlaying() const {
    const float a = age();
    return a >= 0 && a < duration && count > 0;
}

void ParticleBurst::Update() {
    if (destroyWhenDone && startTime_ >= 0 && age() >= duration && !gameObject().destroyPending())
        gameObject().scene().Destroy(gameObject());
}

namespace {
// A well-mixed number in [0, 1) from a spark index and a salt.
float Hash01(std::uint32_t i, std::uint32_t salt) {
    std::uint32_t h = i * 0x9E3779B1u + salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result stays below 1; converting all 32 could round up
    // to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}
}  // namespace

ParticleBurst::Spark ParticleBurst::SparkAt(int index, float t) const {
    const auto i = static_cast<std::uint32_t>(index);
    // Directions spread over the upper part of a sphere, so the puff rises.
    const float azimuth = Hash01(i, 1) * 6.2831853f;
    // At least 0.25, so no spark starts level or downwards; side completes the unit vector, as up
    // 0.6 gives side 0.8.
    const float up = 0.25f + 0.75f * Hash01(i, 2);
    const float side = std::sqrt(std::max(0.0f, 1.0f - up * up));
    const Vec3 dir(side * std::cos(azimuth), up, side * std::sin(azimuth));
    const float v = speed * (0.6f + 0.4f * Hash01(i, 3));
    // A duration of zero or less counts as finished, which avoids the division.
    const float life = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
    Spark s;
    s.offset = dir * v * t + Vec3(0.0f, -0.5f * gravity * t * t, 0.0f);
    // Halfway through, size is at 70% and alpha at 0.75; at the end they are 40% and 0.
    s.size = size * (1.0f - 0.6f * life);
    s.alpha = 1.0f - life * life;
    return s;
}

LC_REGISTER_COMPONENT(ParticleBurst)

}  // namespace lc
