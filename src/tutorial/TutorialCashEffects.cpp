// The money of the first stage: the notes on the floor fly into the player's
// pocket and on to the score, and paying for the tutorial computer sends a
// stream of banknotes from the player to its pad.
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "presentation/CoinCollector.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/Money.h"
#include "state/PlayerCharacter.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

namespace {

// The piece is knocked away from the player: the push comes from the unit
// step towards the player, taken as a point near the world's origin.
Vec3 KnockCentre(const Vec3& player, const Vec3& piece) {
    const Vec3 d = player - piece;
    const float length = glm::length(d);
    return -(length > 0.00001f ? d / length : Vec3(0.0f));
}

}  // namespace

void Tutorial::PickUpGroundMoney(GameObject& piece) {
    // The collider goes at once, so a piece is taken only once.
    if (auto* box = piece.GetComponent<BoxCollider>()) box->SetEnabled(false);
    const Vec3 player = transform().position();
    if (auto* body = piece.GetComponent<Rigidbody>())
        body->AddExplosionForce(50.0f, KnockCentre(player, piece.transform.position()), 50.0f);
    Tween::MoveY(piece.transform, player.y + 5.0f, 0.25f);
    StartRoutine(CollectingEffect(Ref<GameObject>(&piece)));
}

Routine Tutorial::CollectingEffect(Ref<GameObject> other) {
    co_await Wait(0.25f);
    GameObject* piece = other.get();
    if (!piece) co_return;
    const GameManager* gm = GameManager::instance;
    if (gm) scene::Play(gm->coinCollectAudioSource);
    if (auto* body = piece->GetComponent<Rigidbody>()) {
        body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    }
    Tween::Move(piece->transform, transform().position(), 0.5f);
    if (gm) scene::Play(gm->CoinMoveTo2DAudioSource);
    Ref<Tutorial> self(this);
    Tween::Scale(piece->transform, 0.0f, 0.4f).OnComplete([self, other] {
        if (self && other) self->TurnIntoScreenCoin(*other);
    });
}

// The piece stays where it shrank, at scale 0; its worth goes on as a coin
// flying over the screen to the score. Its body goes: frozen and touching
// nothing, it would be stepped for the rest of the game all the same.
void Tutorial::TurnIntoScreenCoin(GameObject& piece) {
    if (auto* body = piece.GetComponent<Rigidbody>()) body->SetEnabled(false);
    const GameManager* gm = GameManager::instance;
    const GameObject* coinTemplate = gm ? gm->cash2D.get() : nullptr;
    if (coinTemplate) {
        Scene& s = gameObject().scene();
        const Vec3 where = piece.transform.position();
        GameObject& coin = s.Instantiate(*coinTemplate, where, kIdentity);
        coin.SetParent(gm->cash2DParent.get(), true);
        coin.transform.SetLocalScale(Vec3(1.0f));
        if (const Camera* camera = Camera::main(world())) {
            const Vec3 screen = camera->WorldToScreenPoint(where);
            coin.transform.SetPosition(Vec3(screen.x, screen.y, 0.0f));
        }
        if (auto* flight = coin.GetComponent<CoinCollector>())
            if (GameObject* counter = gm->cashDestinationPos.get()) flight->CoinInPanel.Reset(&counter->transform);
    }
    Money::Of(*this).Earn(*this, kGroundMoneyWorth, MoneyReason::Change("ground cash"));
}

// The flag is read before the wait only: once it drops, at most one more
// banknote leaves.
Routine Tutorial::MoneyAnimationFromComputer() {
    if (!moneyStart) co_return;
    co_await Wait(0.1f);
    const PlayerCharacter* player = PlayerCharacter::current;
    const GameObject* note = player ? player->BanknoteTemplate() : nullptr;
    if (note) {
        const Vec3 from = transform().position() + Vec3(0, 1.5f, 0);
        GameObject& banknote = gameObject().scene().Instantiate(*note, from, kIdentity);
        banknote.SetParent(player->CashInFlightParent(), true);
        banknote.transform.SetPosition(from);
        banknote.transform.SetLocalScale(Vec3(220.0f));
        const Vec3 pad = tutorialplus ? tutorialplus->transform.position() : from;
        Ref<GameObject> flying(&banknote);
        Tween::Jump(banknote.transform, pad, 3.0f, 1, 0.5f).OnComplete([flying] {
            if (GameObject* b = flying.get()) b->scene().Destroy(*b);
        });
    }
    StartRoutine(MoneyAnimationFromComputer());
}

}  // namespace lc
