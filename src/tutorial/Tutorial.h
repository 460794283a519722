#pragma once
// The tutorial's board, on the player character: the prompt texts and the
// pointer, the direction arrow and what it points at, the desk's tutorial
// collider and marker, and the camera position a running prompt flies back
// to. The first-run stage and every one-time camera prompt work on it
// through Tutorial::instance.
#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "startup/StartOrder.h"

namespace lc {

template <class T>
class Fields;

class Tutorial : public Component {
public:
    static constexpr int kStartOrder = start_order::kTutorial;
    static void Describe(Fields<Tutorial>& f);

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

    void Start() override;
};

}  // namespace lc
