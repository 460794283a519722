/*
 * Ties a box to the navigation system while it is enabled, and keeps a record of the box as last
 * built, which ChangedSinceBuild compares with its present state.
 */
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

void NavVolume::MarkBuilt(const Vec2& min, const Vec2& max) {
    builtVersion_ = transform().version();
    builtCenter_ = center;
    builtSize_ = size;
    hasBuiltArea_ = true;
    builtMin_ = min;
    builtMax_ = max;
}

// The old corners stay in builtMin_ and builtMax_, but the cleared flag keeps BuiltArea from
// handing them out.
void NavVolume::ForgetBuilt() {
    builtVersion_ = 0;
    hasBuiltArea_ = false;
}

bool NavVolume::BuiltArea(Vec2& min, Vec2& max) const {
    if (!hasBuiltArea_) return false;
    min = builtMin_;
    max = builtMax_;
    return true;
}

}  // namespace lc
