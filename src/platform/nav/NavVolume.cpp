#include "platform/nav/NavVolume.h"

#include "platform/loop/World.h"
#include "platform/nav/NavSystem.h"

namespace lc {

NavVolume::~NavVolume() {
    if (system_) system_->RemoveVolume(*this);
}

void NavVolume::OnEnable() { world().System<NavSystem>().AddVolume(*this); }

void NavVolume::OnDisable() {
    if (system_) system_->RemoveVolume(*this);
}

bool NavVolume::ChangedSinceBuild() const {
    return center != builtCenter_ || size != builtSize_ || transform().localToWorldMatrix() != builtMatrix_;
}

void NavVolume::MarkBuilt() {
    builtMatrix_ = transform().localToWorldMatrix();
    builtCenter_ = center;
    builtSize_ = size;
}

}  // namespace lc
