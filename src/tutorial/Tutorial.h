#pragma once
// The tutorial's board, on the player character: the prompt texts and the
// pointer, the direction arrow and what it points at, the desk's tutorial
// collider and marker, and the camera position a running prompt flies back
// to. The first-run stage and every one-time camera prompt work on it
// through Tutorial::instance.
#include <functional>

#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "state/StartOrder.h"

namespace lc {

template <class T>
class Fields;
class Routine;

class Tutorial : public Component {
public:
    static constexpr int kStartOrder = start_order::kTutorial;
    static void Describe(Fields<Tutorial>& f);

    // How a prompt moves the main camera: by its local position or its world
    // one (the same for a root camera, which the cafe has).
    enum class Flight { Local, World };
    // One prompt: where the camera goes and how, the size its object of
    // interest pops in at (0: nothing pops in), its text, and how the camera
    // comes back.
    struct Prompt {
        Vec3 spot;
        Flight out;
        float popInScale;
        Ref<GameObject> Tutorial::*text;
        Flight back;
    };
    // The six prompts, in the order a new player meets them.
    static const Prompt kGroundCashPrompt;
    static const Prompt kTutorialPadPrompt;
    static const Prompt kFirstCustomerPrompt;
    static const Prompt kFirstPaymentPrompt;
    static const Prompt kUpgradeAreaPrompt;
    static const Prompt kLandPadPrompt;
    // Every camera flight, out or back.
    static constexpr float kFlightSeconds = 1.0f;
    // Every pop-in, with an out-bounce.
    static constexpr float kPopInSeconds = 0.4f;
    // How long a prompt text and the pointer stay up.
    static constexpr float kTextSeconds = 3.0f;

    // The player stands on the tutorial pad and the pad is draining the score.
    bool buyPC = false;
    // While set, standing on the tutorial pad does nothing.
    bool isEnterForBuyPC = false;
    // The tutorial computer, hidden (with its child 0) until it is bought.
    Ref<GameObject> tutorialPc;
    // The tutorial pad ("AddTutorialComputer"): its ComputerPrice is the
    // price when nothing is saved, its child 0 shows what is left to pay.
    Ref<GameObject> tutorialplus;
    // The pad of the next computer, shown once the tutorial computer is bought.
    Ref<GameObject> secondPlus;
    // The money lying on the floor at the start ("GroundMoney" pieces).
    Ref<GameObject> groundCash;

private:
    // What is left to pay for the tutorial computer while the pad drains.
    int computerBuyPrice = 0;
    // The score as the drain runs it down.
    int currentScore = 0;

public:
    // Where the cafe's computers stand; how many there are decides at start
    // whether secondPlus shows.
    Ref<GameObject> computerParent;
    // The camera's place when the running prompt began; it flies back here.
    Vec3 temp{0.0f};
    // The pointer that shows with every prompt text.
    Ref<GameObject> tutorialArrow;
    static InstanceSlot<Tutorial> instance;
    // Carries the desk's box collider, switched on by the first-payment
    // prompt (and at start once that prompt has run).
    Ref<GameObject> tutorialCashCollider;
    // The ring on the floor at the desk: scale 0 until the first-payment
    // prompt, 1.6 after it.
    Ref<GameObject> tutorialCashRoundObject;

private:
    // How long the player has stood on the tutorial pad this time.
    float timer = 0.0f;

public:
    // The arrow by the player that points the way (it carries ArrowLookAt).
    Ref<GameObject> directionArrow;
    // What the arrow points at: the money on the floor, the first computer,
    // the desk.
    bool isGroundCashDirection = false;
    bool isComputerDirection = false;
    bool isCashierDirection = false;
    // The six prompt texts: the floor money, the tutorial pad, the first
    // customer, the first payment, the upgrade area, the land pad.
    Ref<GameObject> tutorialText1;
    Ref<GameObject> tutorialText2;
    Ref<GameObject> tutorialText3;
    Ref<GameObject> tutorialText4;
    Ref<GameObject> tutorialText5;
    Ref<GameObject> tutorialText6;

private:
    // The tutorial-pad prompt has run since the game started.
    bool isOnce = false;
    // Banknotes are streaming from the player to the tutorial pad.
    bool moneyStart = false;

public:
    Tutorial() = default;
    Tutorial(const Tutorial&) = default;
    ~Tutorial() override;

    // The start-up: on a new game (or a first stage left unfinished) the
    // stage starts over from the money on the floor; after it, the bought
    // tutorial computer stands and the desk is as the prompts left it.
    void Start() override;
    // The tutorial-pad prompt once the floor money is in, then the drain of
    // the tutorial pad while the player stands on it.
    void Update() override;
    // The player's volume: floor money knocked up, the tutorial pad stood on
    // and left.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // One piece of floor money after its knock: it flies to the player,
    // shrinks away and turns into a screen coin worth 25.
    Routine CollectingEffect(Ref<GameObject> other);

    // The steps every prompt is made of, for the code that raises one. The
    // calls given here run only while the board lives, so a prompt raised by
    // a customer goes on after that customer has left.

    // The first steps of a prompt that holds the player: the player stops
    // where it stands, the camera stops following, and its place is kept in
    // temp to come back to.
    void HoldForPrompt();
    void StopPlayer();
    void SuspendCameraFollow();
    void SaveCameraPosition();
    // Flies the main camera to `spot` in kFlightSeconds, then calls `arrived`.
    void FlyCamera(const Vec3& spot, Flight how, std::function<void()> arrived = {});
    // Shows `o` and pops it to `scale` in kPopInSeconds, then calls `shown`.
    void PopIn(GameObject* o, float scale, std::function<void()> shown = {});
    // A prompt text comes and goes with the pointer.
    void ShowPromptText(GameObject* text);
    void HidePromptText(GameObject* text);
    // The player walks and the camera follows again.
    void ReleasePlayerAndCamera();

    // The end of a prompt: kTextSeconds later its texts and the pointer go,
    // the camera flies back to temp and then the player and the camera follow
    // are released. It runs on the board, so it finishes whatever becomes of
    // the one that raised the prompt.
    void StartPromptReturn(GameObject* text, GameObject* otherText, Flight back);
    // The return of the first-customer and first-payment prompts: it takes
    // down whichever of their two texts is up.
    void StartBackTOPosition();

private:
    static constexpr int kStartingPrice = 500;
    // The score that brings up the tutorial pad: 20 pieces of floor money.
    static constexpr int kPadPromptScore = 500;
    static constexpr float kDrainAfterSeconds = 2.0f;
    static constexpr int kGroundMoneyWorth = 25;

    // Start-up.
    void StartNewStage();
    void ShowFinishedStage();
    void HideStageToCome();
    void ShowTutorialPadPrice();
    void RestoreDesk();

    // Every frame.
    void TutorialPadPromptTrigger();
    void DrainStep();
    void CompletePurchase();
    void ShowSavedScore();

    // Contacts.
    void StandOnTutorialPad(GameObject& pad);
    void LeaveTutorialPad();
    void PickUpGroundMoney(GameObject& piece);
    void TurnIntoScreenCoin(GameObject& piece);

    // The first stage's two prompts.
    Routine GoToCash();
    Routine BackTOPosition();
    Routine GoToPlus();
    Routine Back();
    // A banknote every 0.1 s from the player to the tutorial pad.
    Routine MoneyAnimationFromComputer();

    Routine ReturnAfterText(Ref<GameObject> text, Ref<GameObject> otherText, Flight back);
    GameObject* MainCamera();
};

}  // namespace lc
