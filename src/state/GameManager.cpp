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
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "state/HelperSpeedLadder.h"
#include "state/Money.h"
#include "state/SceneHelpers.h"
#include "state/ScoreCoin.h"
#include "state/StaffRoster.h"
#include "state/UpgradePanel.h"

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
    f.operation("MiniStaffButtonClick", &GameManager::MiniStaffButtonClick);
    f.operation("MiniUpgradeButtonClick", &GameManager::MiniUpgradeButtonClick);
    f.operation("CloseUpgradePanel", &GameManager::CloseUpgradePanel);
    f.operation("CoinDestinationPlay", &GameManager::CoinDestinationPlay);
}
LC_REGISTER_COMPONENT(GameManager)

namespace {

// The sizes things end at when they bounce in during play; the restore puts
// them there at once.
constexpr float kComputerScale = 0.9f;
constexpr float kComputerPopInSeconds = 0.4f;
constexpr float kComputerPadScale = 0.3f;
constexpr float kLandPadScale = 0.4f;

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
    UpgradePanel(*this).SelectStaffTab();
}

// Works on the cafe's one manager whatever object it is called on, so that
// any component's copy of the call launches the same coin.
void GameManager::CoinDestinationPlay() {
    if (GameManager* game = instance) LaunchScoreCoin(*game);
}

// ---- The upgrade panel's buttons ----

void GameManager::MiniStaffButtonClick() { UpgradePanel(*this).SelectStaffTab(); }

void GameManager::MiniUpgradeButtonClick() { UpgradePanel(*this).SelectUpgradeTab(); }

void GameManager::CloseUpgradePanel() { UpgradePanel(*this).Close(); }

// ---- Creation step ----

void GameManager::RestoreHelperCard() {
    const int helpers = Prefs::GetInt(keys::HelperCount);
    if (helpers >= 0 && helpers <= 2) UpgradePanel(*this).ShowHelperCount(helpers);
    if (helpers == 3) UpgradePanel(*this).ShowHelpersFull();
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
        UpgradePanel(*this).ShowCashierSoldOut();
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
    UpgradePanel panel(*this);
    const int level = Prefs::GetInt(keys::HelperSpeed);
    if (Prefs::GetInt(keys::AutoHelper) == 0) {
        panel.LockSpeedCard();
    } else if (level == 0) {
        // A helper is at work and no speed level bought yet: the first level
        // is on sale, as right after the helper's purchase. Left in the
        // scene's locked look, nothing could ever unlock it once all three
        // helpers are bought.
        panel.SetLook(helperSpeedUpgrade, UpgradePanel::Look::Buyable);
    }
    if (level >= 1 && level < helper_speed::kTopLevel) panel.ShowSpeedLevel(level);
    if (level == helper_speed::kTopLevel) panel.ShowTopSpeedLevel();
}

// A save that counts more than the scene holds (a save from a larger cafe,
// or a damaged one) rebuilds what the scene has room for and says so.
void GameManager::ReportCountBeyondScene(std::string_view key, int count, std::size_t available, const char* what) {
    if (count <= 0 || static_cast<std::size_t>(count) <= available) return;
    Log::Error("GameManager: saved \"" + std::string(key) + "\" is " + std::to_string(count) + " but the scene has " +
               std::to_string(available) + " " + what + "; the restore rebuilds only those");
}

}  // namespace lc
