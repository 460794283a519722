/*
 * Copies the coin template at the desk's money point, moves the copy to the matching place on the
 * screen and gives its CoinCollector the panel to head for.
 */
#include "state/ScoreCoin.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "presentation/CoinCollector.h"
#include "state/GameManager.h"
#include "state/SceneHelpers.h"

namespace lc {

void LaunchScoreCoin(GameManager& parts) {
    // The sound comes before the checks, so it is played even when the template or the place is
    // missing.
    scene::Play(parts.CoinMoveTo2DAudioSource);
    const GameObject* original = parts.cash2D.get();
    const GameObject* from = parts.moneyCollectPosition.get();
    if (!original || !from) {
        scene::ReportMissingPart(parts.gameObject(), !original ? "cash2D (screen coin)" : "moneyCollectPosition");
        return;
    }
    GameObject& coin = parts.gameObject().scene().Instantiate(*original, from->transform.position(), kIdentity);
    coin.SetParent(parts.cash2DParent.get(), true);
    coin.transform.SetLocalScale(Vec3(1.0f));
    if (const Camera* camera = Camera::main()) {
        // Only x and y of the projected point are kept, with z set to 0. Without a main camera the
        // coin is not moved.
        const Vec3 screen = camera->WorldToScreenPoint(coin.transform.position());
        coin.transform.SetPosition(Vec3(screen.x, screen.y, 0.0f));
    }
    if (auto* flight = scene::Part<CoinCollector>(&coin, "CoinCollector"))
        if (GameObject* panel = parts.cashDestinationPos.get()) flight->CoinInPanel = &panel->transform;
}

}  // namespace lc
