#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "presentation/CoinCollector.h"
#include "state/GameManager.h"

namespace lc {

// A coin rises from the desk's money point on the screen and flies to the
// score counter; the money itself has already been paid.
void GameManager::CoinDestinationPlay() {
    GameManager* gm = instance;
    if (!gm) return;
    if (AudioSource* sound = gm->CoinMoveTo2DAudioSource.get()) sound->Play();
    const GameObject* coinTemplate = gm->cash2D.get();
    const GameObject* point = gm->moneyCollectPosition.get();
    if (!coinTemplate || !point) return;
    const Vec3 from = point->transform.position();
    GameObject& coin = gm->gameObject().scene().Instantiate(*coinTemplate, from, kIdentity, gm->cash2DParent.get());
    coin.transform.localScale = Vec3(1.0f);
    if (const Camera* camera = Camera::main()) {
        const Vec3 screen = camera->WorldToScreenPoint(from);
        coin.transform.SetPosition(Vec3(screen.x, screen.y, 0.0f));
    }
    if (auto* flight = coin.GetComponent<CoinCollector>())
        if (GameObject* counter = gm->cashDestinationPos.get()) flight->CoinInPanel = Ref<Transform>(&counter->transform);
}

}  // namespace lc
