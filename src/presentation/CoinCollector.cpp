/*
 * Tweens the coin to its destination once, from Start, and destroys the coin's object when the
 * tween completes.
 */
#include "presentation/CoinCollector.h"

#include "platform/sceneio/Registry.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace lc {

void CoinCollector::Describe(Fields<CoinCollector>& f) {
    f.field("CoinInPanel", &CoinCollector::CoinInPanel);
    f.field("UseTweening", &CoinCollector::UseTweening);
    f.operation("DestroyCoin", &CoinCollector::DestroyCoin);
}
LC_REGISTER_COMPONENT(CoinCollector)

void CoinCollector::Start() {
    // The flight ignores the game's time scale: the coin always takes 0.5 s.
    const Transform* destination = CoinInPanel.get();
    // Read once, so the coin does not follow a destination that moves later. Without one it tweens
    // to its own position and is still removed after the same delay.
    const Vec3 target = destination ? destination->position() : transform().position();
    // The coin may be gone before the callback runs, hence the check.
    Ref<CoinCollector> self(this);
    Tween::Move(transform(), target, 0.5f).SetEase(Ease::Linear).SetUnscaled().OnComplete([self] {
        if (self) self->DestroyCoin();
    });
}

void CoinCollector::DestroyCoin() { gameObject().scene().Destroy(gameObject()); }

}  // namespace lc
