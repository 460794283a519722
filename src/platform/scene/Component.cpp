/*
 * Forwards a component's lookups to its owner and its state changes to the owner's scene.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace lc {

Transform& Component::transform() const { return owner_->transform; }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::Rest() {
    // Set before the call, since the scene clears it again when its resting list is full.
    resting_ = true;
    if (owner_) owner_->scene().Rest(*this);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->scene().OnEnabledChanged(*this);
}

}  // namespace lc
