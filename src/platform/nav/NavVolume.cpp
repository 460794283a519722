#include "platform/nav/NavVolume.h"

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

bool NavVolume::ChangedSinceBuild() const {
    return transform().version() != builtVersion_ || !SameBits(center, builtCenter_) || !SameBits(size, builtSize_);
}

void NavVolume::MarkBuilt() {
    builtVersion_ = transform().version();
    builtCenter_ = center;
    builtSize_ = size;
}

}  // namespace lc
