#pragma once
// The cafe as a whole: the score label, the purchase pads and land, the desk's
// pay slots and cash pile, the upgrade panel and its cards, the sounds and the
// effect templates. When the scene loads it rebuilds the cafe from the saved
// progress, so a player finds everything where they left it. What is bought
// lives with what it buys: the staff purchases with the staff, the pads'
// purchases with the player's pads.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/loop/InstanceSlot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/Sprite.h"
#include "state/StartOrder.h"

namespace lc {

template <class T>
class Fields;

class TextLabel;
class AudioSource;

class GameManager : public Component {
public:
    static constexpr int kStartOrder = start_order::kGameManager;
    static void Describe(Fields<GameManager>& f);

    Ref<TextLabel> score;
    int scoreCounter = 0;
    static InstanceSlot<GameManager> instance;
    std::vector<Ref<GameObject>> cashCollectCustomers;
    Ref<GameObject> upgradePanel;
    Ref<GameObject> computerInstantiate;
    std::vector<Ref<GameObject>> computerInstatiatePos;
    Ref<GameObject> parentComputer;
    Ref<GameObject> cahierObject;
    Ref<GameObject> moneyCollectPosition;
    Ref<GameObject> cash2D;
    Ref<GameObject> cashDestinationPos;
    Ref<GameObject> cash2DParent;
    Ref<GameObject> customerEmojiParent;
    Ref<GameObject> poor5;
    Ref<GameObject> abg7;
    Ref<GameObject> excellent9;
    Ref<GameObject> cashJathhoParent;
    Ref<GameObject> cashierUpgrade;
    Ref<GameObject> helperUpgrade;
    Ref<GameObject> helperSpeedUpgrade;
    std::vector<Ref<GameObject>> plusComputerObject;
    std::vector<Ref<GameObject>> plusLandObject;
    std::vector<Ref<GameObject>> LandObject;
    Ref<GameObject> movableWallStatic;
    int areaOneCapacity = 0;
    int areaTwoCapacity = 0;
    Ref<AudioSource> coinCollectAudioSource;
    Ref<AudioSource> CoinMoveTo2DAudioSource;
    Ref<AudioSource> buyLandAudioSource;
    Ref<AudioSource> buyComputerAudioSource;
    Ref<AudioSource> upgardeAndCashierAudioSource;
    Ref<AudioSource> startTimerAudioSource;
    Ref<AudioSource> BuyPositionAudioSource;
    Ref<AudioSource> upgradeAudioSource;
    Ref<GameObject> particleBuyComputer;
    Ref<GameObject> helper;
    Ref<GameObject> UpgradeArea;
    Ref<GameObject> staffButton;
    Ref<GameObject> upgradeButton;
    Ref<GameObject> staffMiniPanel;
    Ref<GameObject> upgradeMiniPanel;
    Ref<TextLabel> speedUpgradeText;
    Ref<GameObject> trueSpeedUpgradeImage;
    Sprite buySprite;
    Sprite UnBuySprite;
    Ref<TextLabel> speedIncreasePrice;

    GameManager() = default;
    GameManager(const GameManager&) = default;
    ~GameManager() override;

    // The card looks that depend on what was bought.
    void Awake() override;
    // The rest of the restore, before the seats, the player and the tutorial
    // look at what it rebuilt.
    void Start() override;

    // A coin flies from the desk's money point to the score counter, with its
    // sound; it carries no value of its own.
    void CoinDestinationPlay();

    // A bought computer at place `index`, under the computers' parent.
    GameObject* PlaceComputer(int index, bool popIn);
    // The upgrade panel's page tabs and close button.
    void MiniStaffButtonClick();
    void MiniUpgradeButtonClick();
    void CloseUpgradePanel();

private:
    // Creation step.
    void RestoreHelperCard();
    void RestoreUpgradeArea();
    void RestoreCashier();

    // First-frame step.
    void ShowScore();
    void RestoreHelpers();
    void RestoreComputers();
    void OfferNextComputerPad(int index);
    void OfferLandPadOrNextComputerPad(int index);
    void RestoreLand();
    void RestoreSpeedCard();

    void ReportCountBeyondScene(std::string_view key, int count, std::size_t available, const char* what);
};

}  // namespace lc
