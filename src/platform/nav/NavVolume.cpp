#include "platform/nav/NavVolume.h"

#include <cstring>

#include "platform/loop/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"

namespace lc {

NavVolume::~NavVolume() {
    if (system_) system_->RemoveVolume(*this);
}

void NavVolume::OnEnable() { world().System<NavSystem>().AddVolume(*this); }

void NavVolume::OnDisable() {
    if (system_) system_->RemoveVolume(*this);
}

namespace {
// Bits, not values: a NaN equals itself, so a broken size rebuilds once.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

bool NavVolume::ChangedSinceBuild() const {
    return transform().version() != builtVersion_ || !SameBits(center, builtCenter_) || !SameBits(size, builtSize_);
}

void NavVolume::MarkBuilt() {
    builtVersion_ = transform().version();
    builtCenter_ = center;
    builtSize_ = size;
}

}  // namespace lc
