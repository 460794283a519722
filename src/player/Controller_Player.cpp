/*
 * Binds the character's fields to the scene file, prepares it at the start and runs its frame.
 * Start clears the pad and panel flags, publishes the instance and finds the components that later
 * steps use. Update then runs the pads and the score label and copies AnimValue into the animator,
 * and LateUpdate settles the pose from MovementVector. AnimValue and SetAnim are shared by
 * BlendChange, BlendStep and Update, so a change to one of these affects the others.
 */
#include "player/Controller_Player.h"

#include "platform/sceneio/Registry.h"

#include "customers/CustomerManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "state/GameManager.h"
#include "state/PlayerFreezes.h"

namespace lc {

InstanceSlot<Controller_Player> Controller_Player::instance;

// The quoted string is the name used in scene files, so it has to stay when a member is renamed.
// Working values such as cm, computerBuyPrice and countUpsRunning are left out, and a scene file
// cannot set them.
void Controller_Player::Describe(Fields<Controller_Player>& f) {
    f.field("movementSpeed", &Controller_Player::movementSpeed);
    f.field("rotationSpeed", &Controller_Player::rotationSpeed);
    f.field("CharacterController", &Controller_Player::CharacterController);
    f.field("MovementVector", &Controller_Player::MovementVector);
    f.field("agent", &Controller_Player::agent);
    f.field("endCustomerPos", &Controller_Player::endCustomerPos);
    f.field("isDragStart", &Controller_Player::isDragStart);
    f.field("speed", &Controller_Player::speed);
    f.field("SetAnim", &Controller_Player::SetAnim);
    f.field("AnimValue", &Controller_Player::AnimValue);
    f.field("PlayerAnimator", &Controller_Player::PlayerAnimator);
    f.field("isManager", &Controller_Player::isManager);
    f.field("isCashier", &Controller_Player::isCashier);
    f.field("isMovement", &Controller_Player::isMovement);
    f.field("AvailableForCash", &Controller_Player::AvailableForCash);
    f.field("isPopUpOpen", &Controller_Player::isPopUpOpen);
    f.field("shop", &Controller_Player::shop);
    f.field("coinPanel", &Controller_Player::coinPanel);
    f.field("upgradePanelOpen", &Controller_Player::upgradePanelOpen);
    f.field("AddScore", &Controller_Player::AddScore);
    f.field("AddComputer", &Controller_Player::AddComputer);
    f.field("buyPC", &Controller_Player::buyPC);
    f.field("isEnterForBuyPC", &Controller_Player::isEnterForBuyPC);
    f.field("playerCashierPosition", &Controller_Player::playerCashierPosition);
    f.field("buyLand", &Controller_Player::buyLand);
    f.field("isEnterForBuyLand", &Controller_Player::isEnterForBuyLand);
    f.field("firstLandOpen", &Controller_Player::firstLandOpen);
    f.field("money3D", &Controller_Player::money3D);
    f.field("timer", &Controller_Player::timer);
    f.field("TouchMovementThreshold", &Controller_Player::TouchMovementThreshold);
    f.field("MouseStart", &Controller_Player::MouseStart);
    f.field("MouseStartToCurrentDistance", &Controller_Player::MouseStartToCurrentDistance);
}
LC_REGISTER_COMPONENT(Controller_Player)

Controller_Player::~Controller_Player() {
    // Only the player in the slot empties it; destroying another copy must not unregister the
    // current one.
    if (instance == this) instance = nullptr;
}

void Controller_Player::Start() {
    // Describe lets a scene file set these flags. A buyLand or buyPC left true would start a pad
    // drain in the first Update.
    buyLand = false;
    isEnterForBuyLand = false;
    buyPC = false;
    isEnterForBuyPC = false;
    upgradePanelOpen = false;
    isPopUpOpen = false;
    instance = this;
    current = this;
    // Whatever holds the player already (nothing, on a fresh start) shows.
    PlayerFreezes::Of(*this).ShowOnPlayer();
    isDragStart = false;
    PlayerAnimator = gameObject().GetComponent<Animator>();
    agent = gameObject().GetComponent<NavMeshAgent>();
    cm = CustomerManager::instance;
    // Without a CustomerManager this clears the field, even if the scene file had filled it.
    endCustomerPos = cm ? cm->endCustomerPos : Ref<GameObject>();
    // Has to follow the Animator lookup above, since SetBlend does nothing while PlayerAnimator is
    // empty.
    SetBlend(0);
    // The lc:: is needed because the member of the same name hides the class here.
    CharacterController = gameObject().GetComponent<lc::CharacterController>();
    if (const GameManager* gm = GameManager::instance) ShowPadPrices(gm->plusComputerObject, gm->plusLandObject);
}

void Controller_Player::Update() {
    UpgradeAreaCheck();
    if (SetAnim) SetBlend(AnimValue);
    if (AddScore) ShowCountUp();
    if (buyPC) ComputerPadDrain();
    if (buyLand) LandPadDrain();
}

void Controller_Player::LateUpdate() { BlendStep(); }

// BlendStep looks only at this vector's length, so zero also selects the standing pose at the next
// LateUpdate.
void Controller_Player::SetMovementVector() { MovementVector = Vec3(0.0f); }

void Controller_Player::BlendChange(float from, float to, float seconds, std::function<void()> then) {
    AnimValue = from;
    SetBlend(from);
    SetAnim = true;
    // The callback holds a Ref rather than a bare pointer, so it can tell that the player has gone
    // and skip `then`.
    Ref<Controller_Player> self(this);
    Tween::Float(*this, &Controller_Player::AnimValue, to, seconds).OnComplete([self, then = std::move(then)] {
        if (!self) return;
        // Lowered before `then` runs, so that a new blend started inside it keeps its own raised
        // flag.
        self->SetAnim = false;
        if (then) then();
    });
}

void Controller_Player::SetBlend(float value) {
    if (Animator* a = PlayerAnimator.get()) a->SetFloat("Blend", value);
}

// The pose is set outright after every frame's tweens have run, so at the end
// of each frame a moving character shows the walking pose and a standing one
// the standing pose, whatever the half-second tween has left in AnimValue.
// The step starts that tween afresh every frame; one kept tween started
// again stands for a new one each time.
void Controller_Player::BlendStep() {
    const bool walking = glm::length(MovementVector) > 0.0f;
    AnimValue = walking ? 1.0f : 0.0f;
    SetBlend(AnimValue);
    SetAnim = true;
    // The tween heads for the opposite pose: walking sets 1 and aims at 0, standing sets 0 and
    // aims at 1. Update may show a value on the way, and the next BlendStep puts it back to 1 or
    // 0.
    const float to = walking ? 0.0f : 1.0f;
    // Because of the restart in each LateUpdate, the tween gets to its end and lowers SetAnim only
    // if its half second runs out before the next one.
    blendStepTween_.Start(AnimValue, to, [this, to] {
        return Tween::Float(*this, &Controller_Player::AnimValue, to, 0.5f).OnComplete([this] { SetAnim = false; });
    });
}

}  // namespace lc
