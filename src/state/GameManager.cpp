#include "state/GameManager.h"

#include "platform/sceneio/Registry.h"
#include "platform/ui/SpriteCodec.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/log/LogService.h"
#include "state/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "state/Money.h"
#include "state/SceneHelpers.h"
#include "state/StaffRoster.h"

namespace lc {

InstanceSlot<GameManager> GameManager::instance;

void GameManager::Describe(Fields<GameManager>& f) {
    f.field("score", &GameManager::score);
    f.field("scoreCounter", &GameManager::scoreCounter);
    f.field("cashCollectCustomers", &GameManager::cashCollectCustomers);
    f.field("upgradePanel", &GameManager::upgradePanel);
    f.field("computerInstantiate", &GameManager::computerInstantiate);
    f.field("computerInstatiatePos", &GameManager::computerInstatiatePos);
    f.field("parentComputer", &GameManager::parentComputer);
    f.field("cahierObject", &GameManager::cahierObject);
    f.field("moneyCollectPosition", &GameManager::moneyCollectPosition);
    f.field("cash2D", &GameManager::cash2D);
    f.field("cashDestinationPos", &GameManager::cashDestinationPos);
    f.field("cash2DParent", &GameManager::cash2DParent);
    f.field("customerEmojiParent", &GameManager::customerEmojiParent);
    f.field("poor5", &GameManager::poor5);
    f.field("abg7", &GameManager::abg7);
    f.field("excellent9", &GameManager::excellent9);
    f.field("cashJathhoParent", &GameManager::cashJathhoParent);
    f.field("cashierUpgrade", &GameManager::cashierUpgrade);
    f.field("helperUpgrade", &GameManager::helperUpgrade);
    f.field("helperSpeedUpgrade", &GameManager::helperSpeedUpgrade);
    f.field("plusComputerObject", &GameManager::plusComputerObject);
    f.field("plusLandObject", &GameManager::plusLandObject);
    f.field("LandObject", &GameManager::LandObject);
    f.field("movableWallStatic", &GameManager::movableWallStatic);
    f.field("areaOneCapacity", &GameManager::areaOneCapacity);
    f.field("areaTwoCapacity", &GameManager::areaTwoCapacity);
    f.field("coinCollectAudioSource", &GameManager::coinCollectAudioSource);
    f.field("CoinMoveTo2DAudioSource", &GameManager::CoinMoveTo2DAudioSource);
    f.field("buyLandAudioSource", &GameManager::buyLandAudioSource);
    f.field("buyComputerAudioSource", &GameManager::buyComputerAudioSource);
    f.field("upgardeAndCashierAudioSource", &GameManager::upgardeAndCashierAudioSource);
    f.field("startTimerAudioSource", &GameManager::startTimerAudioSource);
    f.field("BuyPositionAudioSource", &GameManager::BuyPositionAudioSource);
    f.field("upgradeAudioSource", &GameManager::upgradeAudioSource);
    f.field("particleBuyComputer", &GameManager::particleBuyComputer);
    f.field("helper", &GameManager::helper);
    f.field("UpgradeArea", &GameManager::UpgradeArea);
    f.field("staffButton", &GameManager::staffButton);
    f.field("upgradeButton", &GameManager::upgradeButton);
    f.field("staffMiniPanel", &GameManager::staffMiniPanel);
    f.field("upgradeMiniPanel", &GameManager::upgradeMiniPanel);
    f.field("speedUpgradeText", &GameManager::speedUpgradeText);
    f.field("trueSpeedUpgradeImage", &GameManager::trueSpeedUpgradeImage);
    f.field("buySprite", &GameManager::buySprite);
    f.field("UnBuySprite", &GameManager::UnBuySprite);
    f.field("speedIncreasePrice", &GameManager::speedIncreasePrice);
    f.operation("BuyCashier", &GameManager::BuyCashier);
    f.operation("BuyHelper", &GameManager::BuyHelper);
    f.operation("BuyAssistanceSpeed", &GameManager::BuyAssistanceSpeed);
    f.operation("MiniStaffButtonClick", &GameManager::MiniStaffButtonClick);
    f.operation("MiniUpgradeButtonClick", &GameManager::MiniUpgradeButtonClick);
    f.operation("CloseUpgradePanel", &GameManager::CloseUpgradePanel);
    f.operation("CoinDestinationPlay", &GameManager::CoinDestinationPlay);
}
LC_REGISTER_COMPONENT(GameManager)

namespace {

constexpr Color kBuyableFrame{224 / 255.0f, 208 / 255.0f, 1.0f, 1.0f};
constexpr Color kCardGrey{196 / 255.0f, 199 / 255.0f, 201 / 255.0f, 1.0f};
constexpr Color kBright{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDimmed{0.5f, 0.5f, 0.5f, 1.0f};

// The sizes things end at when they bounce in during play; the restore puts
// them there at once.
constexpr float kComputerScale = 0.9f;
constexpr float kComputerPopInSeconds = 0.4f;
constexpr float kComputerPadScale = 0.3f;
constexpr float kLandPadScale = 0.4f;

// What the helper-speed card says while one more speed purchase is on sale.
struct SpeedLevel {
    float walkingSpeed;
    const char* levelText;
    const char* nextPrice;
};
// Level 1 is never bought, only restored; it reads like level 0 after a
// helper was bought.
constexpr SpeedLevel kSpeedLevels[] = {
    {1.0f, "0", "500"},   // level 1
    {1.5f, "1X", "800"},  // level 2
    {2.0f, "2X", "1000"}, // level 3
};
constexpr int kTopSpeedLevel = 4;
constexpr float kTopWalkingSpeed = 2.5f;

}  // namespace

GameManager::~GameManager() {
    if (instance == this) instance = nullptr;
}

void GameManager::Awake() {
    RestoreHelperCard();
    RestoreUpgradeArea();
    RestoreCashier();
}

void GameManager::Start() {
    instance = this;
    ShowScore();
    RestoreHelpers();
    RestoreComputers();
    RestoreLand();
    RestoreSpeedCard();
    SelectStaffTab();
}

// ---- Card looks ----

void GameManager::SetCardLook(const Ref<GameObject>& cardRef, Look look) {
    GameObject* card = cardRef.get();
    if (!card) return;
    const bool buyable = look == Look::Buyable;
    const bool soldOut = look == Look::SoldOut;

    GameObject* frame = card->parent();
    if (!frame) Log::Error(card->Path() + ": the upgrade card has no parent (its frame)");
    if (auto* image = scene::Part<Image>(frame, "Image (frame)")) image->color = buyable ? kBuyableFrame : kCardGrey;
    GameObject* icon = scene::ChildAt(scene::ChildAt(card, 0, "icon holder"), 0, "icon");
    if (auto* image = scene::Part<Image>(icon, "Image (icon)")) image->color = buyable ? kBright : kDimmed;

    GameObject* button = scene::ChildAt(card, 2, "buy button");
    if (auto* image = scene::Part<Image>(button, "Image (buy button)")) image->sprite = buyable ? buySprite : UnBuySprite;
    for (std::size_t k = 0; k < 3; ++k) scene::SetShown(scene::ChildAt(button, k, "price display"), !soldOut);
    scene::SetShown(scene::ChildAt(button, 3, "sold-out marker"), soldOut);
    if (auto* tap = scene::Part<Button>(button, "Button (buy button)")) tap->interactable = buyable;
}

TextLabel* GameManager::HelperCountLabel() {
    GameObject* counter = scene::ChildAt(helperUpgrade.get(), 3, "helper count");
    return scene::Part<TextLabel>(scene::ChildAt(counter, 0, "count label"), "TextLabel (count label)");
}

void GameManager::SetHelperCardCount(int count) {
    if (TextLabel* label = HelperCountLabel()) label->SetText(count);
}

void GameManager::SetHelperCardFull() {
    SetCardLook(helperUpgrade, Look::SoldOut);
    GameObject* counter = scene::ChildAt(helperUpgrade.get(), 3, "helper count");
    scene::SetShown(scene::ChildAt(counter, 0, "count label"), false);
    scene::SetShown(scene::ChildAt(counter, 1, "full marker"), true);
}

void GameManager::ShowSpeedLevel(int level) {
    const SpeedLevel& shown = kSpeedLevels[level - 1];
    if (StaffRoster::current) StaffRoster::current->SetWalkingSpeed(shown.walkingSpeed);
    if (TextLabel* label = speedUpgradeText.get()) label->SetText(shown.levelText);
    if (TextLabel* label = speedIncreasePrice.get()) label->SetText(shown.nextPrice);
    scene::SetShown(trueSpeedUpgradeImage.get(), false);
    SetCardLook(helperSpeedUpgrade, Look::Buyable);
}

void GameManager::ShowTopSpeedLevel() {
    if (StaffRoster::current) StaffRoster::current->SetWalkingSpeed(kTopWalkingSpeed);
    if (TextLabel* label = speedUpgradeText.get()) label->SetEnabled(false);
    scene::SetShown(trueSpeedUpgradeImage.get(), true);
    SetCardLook(helperSpeedUpgrade, Look::SoldOut);
}

void GameManager::SelectStaffTab() {
    scene::SetShown(staffMiniPanel.get(), true);
    scene::SetShown(upgradeMiniPanel.get(), false);
    scene::SetImageColour(staffButton.get(), kBright);
    scene::SetImageColour(upgradeButton.get(), kDimmed);
}

void GameManager::SelectUpgradeTab() {
    scene::SetShown(upgradeMiniPanel.get(), true);
    scene::SetShown(staffMiniPanel.get(), false);
    scene::SetImageColour(staffButton.get(), kDimmed);
    scene::SetImageColour(upgradeButton.get(), kBright);
}

// ---- Creation step ----

void GameManager::RestoreHelperCard() {
    const int helpers = Prefs::GetInt(keys::HelperCount);
    if (helpers >= 0 && helpers <= 2) SetHelperCardCount(helpers);
    if (helpers == 3) SetHelperCardFull();
}

void GameManager::RestoreUpgradeArea() {
    if (Prefs::GetInt(keys::CashierTutorial) == 2) {
        scene::ShowAtScale(UpgradeArea.get(), 1.0f);
        return;
    }
    scene::SetShown(UpgradeArea.get(), false);
}

void GameManager::RestoreCashier() {
    if (Prefs::GetInt(keys::AutoCashier) == 1) {
        scene::SetShown(cahierObject.get(), true);
        SetCardLook(cashierUpgrade, Look::SoldOut);
        return;
    }
    scene::SetShown(cahierObject.get(), false);
}

// ---- First-frame step ----

void GameManager::ShowScore() { Money::Of(*this).ShowOnLabel(); }

void GameManager::RestoreHelpers() {
    const int helpers = Prefs::GetInt(keys::HelperCount);
    StaffRoster* roster = StaffRoster::current;
    if (!roster) {
        if (helpers > 0) Log::Error("GameManager: helpers were bought but the scene has no HelperManager");
        return;
    }
    ReportCountBeyondScene(keys::HelperCount, helpers, static_cast<std::size_t>(roster->HelperPlaces()), "helpers");
    const int shown = std::min(helpers, roster->HelperPlaces());
    for (int i = 0; i < shown; ++i) roster->ShowHelper(i);
}

void GameManager::RestoreComputers() {
    const int computers = Prefs::GetInt(keys::ComputerCount);
    ReportCountBeyondScene(keys::ComputerCount, computers, plusComputerObject.size(), "computer pads");
    ReportCountBeyondScene(keys::ComputerCount, computers, computerInstatiatePos.size(), "computer places");
    // Past the last pad and place a step changes nothing: a huge saved count
    // starts as fast as a full cafe.
    const int steps = std::min(computers, std::max(scene::Count(plusComputerObject), scene::Count(computerInstatiatePos)));
    // Area one full and no land bought yet: the land is on offer instead of
    // the next computer. Once land is bought, the next computer pad is on
    // offer beside the next land pad, as right after the land's purchase.
    const bool areaOneFull = computers == areaOneCapacity && Prefs::GetInt(keys::LandCount) <= 0;
    for (int i = 0; i < steps; ++i) {
        PlaceComputer(i, false);
        scene::SetShown(scene::At(plusComputerObject, i), false);
        if (areaOneFull)
            OfferLandPadOrNextComputerPad(i);
        else
            OfferNextComputerPad(i);
    }
}

// The restore puts a computer at its full size at once; a purchase bounces
// it in with a burst of particles.
GameObject* GameManager::PlaceComputer(int index, bool popIn) {
    GameObject* place = scene::At(computerInstatiatePos, index);
    GameObject* original = computerInstantiate.get();
    if (!place || !original) return nullptr;
    const Vec3 position = place->transform.position();
    GameObject& computer = gameObject().scene().Instantiate(*original, position, kIdentity, parentComputer.get());
    computer.transform.SetPosition(position);
    computer.transform.SetLocalRotation(place->transform.localRotation());
    if (!popIn) {
        computer.transform.SetLocalScale(Vec3(kComputerScale));
        return &computer;
    }
    Tween::Scale(computer.transform, kComputerScale, kComputerPopInSeconds).SetEase(Ease::OutBounce);
    if (GameObject* burst = particleBuyComputer.get())
        gameObject().scene().Instantiate(*burst, computer.transform.position() + Vec3(0, 1.5f, 0), kIdentity);
    return &computer;
}

void GameManager::OfferNextComputerPad(int index) {
    if (index + 1 < scene::Count(plusComputerObject)) {
        scene::ShowAtScale(scene::At(plusComputerObject, index + 1), kComputerPadScale);
        return;
    }
    scene::SetShown(scene::At(plusComputerObject, scene::Count(plusComputerObject) - 1), false);
}

// Area one is full: the next piece of land is on offer; once all land is
// bought, the next computer pad is, unless the last land pad still shows.
void GameManager::OfferLandPadOrNextComputerPad(int index) {
    const int land = Prefs::GetInt(keys::LandCount);
    GameObject* landPad = nullptr;
    if (land < scene::Count(plusLandObject)) {
        landPad = scene::At(plusLandObject, land);
        scene::ShowAtScale(landPad, kLandPadScale);
    } else {
        landPad = scene::At(plusLandObject, land - 1);
    }
    const bool landOnOffer = landPad && landPad->activeSelf();
    if (!landOnOffer && index + 1 < scene::Count(plusComputerObject))
        scene::ShowAtScale(scene::At(plusComputerObject, index + 1), kComputerPadScale);
}

void GameManager::RestoreLand() {
    const int land = Prefs::GetInt(keys::LandCount);
    if (land <= 0) return;
    ReportCountBeyondScene(keys::LandCount, land, plusLandObject.size(), "land pads");
    ReportCountBeyondScene(keys::LandCount, land, LandObject.size(), "land pieces");
    scene::SetShown(movableWallStatic.get(), false);
    const int steps = std::min(land, std::max(scene::Count(plusLandObject), scene::Count(LandObject)));
    for (int i = 0; i < steps; ++i) {
        scene::SetShown(scene::At(plusLandObject, i), false);
        scene::ShowAtScale(scene::At(LandObject, i), 1.0f);
    }
    // Once some land is bought, the next piece stays on offer, as it does in
    // play (where the bought pad keeps selling the next piece). Without this
    // a restart beyond area one would never offer the rest of the land.
    if (land < scene::Count(plusLandObject)) scene::ShowAtScale(scene::At(plusLandObject, land), kLandPadScale);
}

void GameManager::RestoreSpeedCard() {
    const int level = Prefs::GetInt(keys::HelperSpeed);
    if (Prefs::GetInt(keys::AutoHelper) == 0) {
        if (TextLabel* label = speedUpgradeText.get()) label->SetText("0");
        SetCardLook(helperSpeedUpgrade, Look::Locked);
    } else if (level == 0) {
        // A helper is at work and no speed level bought yet: the first level
        // is on sale, as right after the helper's purchase. Left in the
        // scene's locked look, nothing could ever unlock it once all three
        // helpers are bought.
        SetCardLook(helperSpeedUpgrade, Look::Buyable);
    }
    if (level >= 1 && level < kTopSpeedLevel) ShowSpeedLevel(level);
    if (level == kTopSpeedLevel) ShowTopSpeedLevel();
}

// A save that counts more than the scene holds (a save from a larger cafe,
// or a damaged one) rebuilds what the scene has room for and says so.
void GameManager::ReportCountBeyondScene(std::string_view key, int count, std::size_t available, const char* what) {
    if (count <= 0 || static_cast<std::size_t>(count) <= available) return;
    Log::Error("GameManager: saved \"" + std::string(key) + "\" is " + std::to_string(count) + " but the scene has " +
               std::to_string(available) + " " + what + "; the restore rebuilds only those");
}

}  // namespace lc
