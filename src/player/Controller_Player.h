#pragma once
// The player's character: walks the cafe floor on the keyboard axes or on a
// finger drag (a virtual stick anchored where the finger went down), turns
// toward where it walks, and shows the walking pose while it moves. The
// purchase pads, the zones of the cafe and the cash pickup belong to the same
// class and keep their working fields here.
//
// Each frame, in this order:
//   1. the upgrade-area check
//   2. the blend copy: while SetAnim, "Blend" follows AnimValue
//   3. the count-up label on the score
//   4. the computer pad drain
//   5. the land pad drain
// and after every frame update the blend step (walking or standing).
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/sceneio/Registry.h"
#include "startup/StartOrder.h"

namespace lc {

class Animator;
class CharacterController;
class CustomerManager;
class NavMeshAgent;

class Controller_Player : public Component {
public:
    static constexpr int kStartOrder = start_order::kController_Player;
    static void Describe(Fields<Controller_Player>& f);

private:
    float movementSpeed = 0;  // world units per second
    float rotationSpeed = 0;  // largest turn per second, in degrees

public:
    Ref<lc::CharacterController> CharacterController;
    // Unit length in the floor plane, or zero while the character stands.
    Vec3 MovementVector{0.0f};
    Ref<NavMeshAgent> agent;
    Ref<GameObject> endCustomerPos;
    bool isDragStart = false;
    float speed = 0;
    bool SetAnim = false;
    float AnimValue = 0;
    Ref<Animator> PlayerAnimator;
    bool isManager = false;
    bool isCashier = false;
    static InstanceSlot<Controller_Player> instance;
    // True while frozen: the panel, a customer's timer start or a prompt holds
    // the character still.
    bool isMovement = false;
    bool AvailableForCash = false;
    bool isPopUpOpen = false;

private:
    Ref<CustomerManager> cm;

public:
    Ref<GameObject> shop;
    Ref<GameObject> coinPanel;
    bool upgradePanelOpen = false;
    bool AddScore = false;
    bool AddComputer = false;

private:
    int LadduCount = 0;
    int Templaddus = 0;
    int computerBuyPrice = 0;
    int currentScore = 0;
    int landBuyPrice = 0;

public:
    bool buyPC = false;
    bool isEnterForBuyPC = false;
    Ref<GameObject> playerCashierPosition;
    bool buyLand = false;
    bool isEnterForBuyLand = false;
    Ref<GameObject> firstLandOpen;
    Ref<GameObject> money3D;  // template
    float timer = 0;

private:
    bool moneyStart = false;
    bool upgradeOnce = false;

public:
    // Screen pixels a drag must exceed before the character moves.
    float TouchMovementThreshold = 1;
    Vec3 MouseStart{0.0f};
    float MouseStartToCurrentDistance = 0;

    Controller_Player() = default;
    Controller_Player(const Controller_Player&) = default;
    ~Controller_Player() override;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // Stops the character's walk on the spot, so that a freeze shows it standing.
    void SetMovementVector();

private:
    void KeyboardMovement();
    void MouseMovement();
    void MoveAlong(const Vec3& direction);
    void TurnTowardMovement();
    void SetBlend(float value);
    void BlendStep();
    void ShowPadPrices(const std::vector<Ref<GameObject>>& computerPads, const std::vector<Ref<GameObject>>& landPads);
};

}  // namespace lc
