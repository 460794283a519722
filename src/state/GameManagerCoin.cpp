// The coin that flies to the score counter when the player takes a
// customer's cash at the desk.
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "presentation/CoinCollector.h"
#include "state/GameManager.h"
#include "state/SceneHelpers.h"

namespace lc {

// Works on the cafe's one manager whatever object it is called on, so that
// any component's copy of the call launches the same coin.
void GameManager::CoinDestinationPlay() {
    GameManager* game = instance;
    if (!game) return;
    scene::Play(game->CoinMoveTo2DAudioSource);
    const GameObject* original = game->cash2D.get();
    const GameObject* from = game->moneyCollectPosition.get();
    if (!original || !from) {
        scene::ReportMissingPart(game->gameObject(), !original ? "cash2D (screen coin)" : "moneyCollectPosition");
        return;
    }
    GameObject& coin = game->gameObject().scene().Instantiate(*original, from->transform.position(), kIdentity);
    coin.SetParent(game->cash2DParent.get(), true);
    coin.transform.SetLocalScale(Vec3(1.0f));
    if (const Camera* camera = Camera::main()) {
        const Vec3 screen = camera->WorldToScreenPoint(coin.transform.position());
        coin.transform.SetPosition(Vec3(screen.x, screen.y, 0.0f));
    }
    if (auto* flight = scene::Part<CoinCollector>(&coin, "CoinCollector"))
        if (GameObject* panel = game->cashDestinationPos.get()) flight->CoinInPanel = &panel->transform;
}

}  // namespace lc
