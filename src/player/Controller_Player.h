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
#include <functional>
#include <string_view>
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/tween/KeptTween.h"
#include "state/StartOrder.h"
#include "state/PlayerCharacter.h"

namespace lc {

template <class T>
class Fields;

class Animator;
class CharacterController;
class Collider;
class GameManager;
class CustomerManager;
class NavMeshAgent;

class Controller_Player : public PlayerCharacter {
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
    // the character still. The player's freezes write it (PlayerFreezes).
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
    // Each count-up adds its own pile to the saved score when it ends,
    // whatever else changed the score meanwhile; until then the money shows
    // it on the label only.
    int countUpsRunning = 0;
    // The desk service routine is alive (one at a time).
    bool deskServiceRunning = false;
    // The blend step's half-second tween of AnimValue.
    KeptTween blendStepTween_;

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
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Stops the character's walk on the spot, so that a freeze shows it standing.
    void SetMovementVector() override;
    // The walk/stand change: "Blend" starts at `from` and AnimValue is tweened
    // to `to` over `seconds` while every frame copies it into "Blend"; `then`
    // runs at the end, while the player is still there.
    void BlendChange(float from, float to, float seconds, std::function<void()> then = {}) override;
    GameObject* CashInFlightParent() const override { return shop.get(); }
    const GameObject* BanknoteTemplate() const override { return money3D.get(); }
    void ShowFrozen(bool frozen) override { isMovement = frozen; }
    void UpgradePanelClosed() override { upgradePanelOpen = false; }

    // Timed routines.
    // Reveals the upgrade area with its prompt once the first payment was
    // shown; looks again every 3 s until then.
    Routine UpgradeVisible();
    // One link each of a banknote stream to pad `number`.
    Routine MoneyAnimationFromComputer(int number);
    Routine MoneyAnimationFromLand(int number);
    // The end of the land-pad and upgrade-area prompts: the camera flies back
    // and the player is free.
    Routine Back();
    // Collects the desk's cash pile into the score.
    Routine CollectCash();
    // While the player serves at the desk, takes the waiting customers' cash
    // slot by slot.
    Routine CollectCashFromCustomer();

private:
    // Pads (Controller_PlayerPads.cpp).
    void UpgradeAreaCheck();
    void ComputerPadDrain();
    void LandPadDrain();
    // One step of paying for the pad on offer, with its banknotes; true once
    // it is paid up.
    bool DrainStep(int& remaining, std::string_view priceKey, std::string_view countKey, const std::vector<Ref<GameObject>>& pads,
                   bool land);
    void CompleteComputerPurchase();
    void OfferComputerPadsAfter(int computers);
    void CompleteLandPurchase();
    void OfferLandPadsAfter(int bought);
    void LandPadPrompt();
    void UpgradeAreaPrompt();
    bool CameraHeldByAPrompt() const;
    Routine MoneyAnimation(int number, bool land);

    // Contacts (Controller_PlayerContacts.cpp).
    void DeskEntry();
    void DeskTurnEnded();
    void LeaveDesk();
    void UpgradeAreaEntry();
    void ComputerPadStep();
    void LandPadStep();
    // Loads the remaining price of the pad on offer (or its full price) and
    // the score, and marks the drain active; false when nothing is on offer.
    bool LoadPadPurchase(const std::vector<Ref<GameObject>>& pads, std::string_view countKey, std::string_view priceKey,
                         int& remaining);

    // Cash (Controller_PlayerCash.cpp).
    void ShowCountUp();
    void StartCountUp(int amount, float seconds);
    void FinishCountUp(int amount);
    void LaunchScreenCoin(const GameManager& gm, const Vec3& from);
    bool ServesAtTheDesk() const;
    bool ServeSlot(int slot);

    void KeyboardMovement();
    void MouseMovement();
    void MoveAlong(const Vec3& direction);
    void TurnTowardMovement();
    void SetBlend(float value);
    void BlendStep();
    void ShowPadPrices(const std::vector<Ref<GameObject>>& computerPads, const std::vector<Ref<GameObject>>& landPads);
};

}  // namespace lc
