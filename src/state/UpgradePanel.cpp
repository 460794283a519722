/*
 * Turns the state of the upgrades into what the panel shows: callers name an outcome such as a
 * helper count or a speed level, and the methods set texts, markers and, through SetLook, a whole
 * card. The two speed-level methods also pass the walking speed to the staff roster, so showing a
 * level puts it into effect. The panel keeps no state of its own; the objects come from the
 * manager's parts, and an absent one is skipped.
 */
#include "state/UpgradePanel.h"

#include <string>

#include "platform/log/LogService.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "state/GameManager.h"
#include "state/HelperSpeedLadder.h"
#include "state/PlayerCharacter.h"
#include "state/PlayerFreezes.h"
#include "state/SceneHelpers.h"
#include "state/StaffRoster.h"

namespace lc {

namespace {

constexpr Color kBuyableFrame{224 / 255.0f, 208 / 255.0f, 1.0f, 1.0f};
constexpr Color kCardGrey{196 / 255.0f, 199 / 255.0f, 201 / 255.0f, 1.0f};
constexpr Color kBright{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDimmed{0.5f, 0.5f, 0.5f, 1.0f};

// Without a current roster the speed is dropped and only the card changes.
void SetWalkingSpeed(float speed) {
    if (StaffRoster* roster = StaffRoster::current) roster->SetWalkingSpeed(speed);
}

}  // namespace

// Relies on the card's layout: child 0 is the icon holder, child 2 the buy button, whose children
// 0 to 2 show the price and child 3 the sold-out marker. Locked and SoldOut share the grey frame,
// dimmed icon and dead button, and differ only in showing the price or the marker.
void UpgradePanel::SetLook(const Ref<GameObject>& cardRef, Look look) {
    GameObject* card = cardRef.get();
    if (!card) return;
    const bool buyable = look == Look::Buyable;
    const bool soldOut = look == Look::SoldOut;

    GameObject* frame = card->parent();
    // Logged here because Part stays quiet on a null object.
    if (!frame) Log::Error(card->Path() + ": the upgrade card has no parent (its frame)");
    if (auto* image = scene::Part<Image>(frame, "Image (frame)")) image->color = buyable ? kBuyableFrame : kCardGrey;
    GameObject* icon = scene::ChildAt(scene::ChildAt(card, 0, "icon holder"), 0, "icon");
    if (auto* image = scene::Part<Image>(icon, "Image (icon)")) image->color = buyable ? kBright : kDimmed;

    GameObject* button = scene::ChildAt(card, 2, "buy button");
    if (auto* image = scene::Part<Image>(button, "Image (buy button)"))
        image->sprite = buyable ? parts_.buySprite : parts_.UnBuySprite;
    for (std::size_t k = 0; k < 3; ++k) scene::SetShown(scene::ChildAt(button, k, "price display"), !soldOut);
    scene::SetShown(scene::ChildAt(button, 3, "sold-out marker"), soldOut);
    if (auto* tap = scene::Part<Button>(button, "Button (buy button)")) tap->interactable = buyable;
}

void UpgradePanel::ShowCashierSoldOut() { SetLook(parts_.cashierUpgrade, Look::SoldOut); }

TextLabel* UpgradePanel::HelperCountLabel() {
    GameObject* counter = scene::ChildAt(parts_.helperUpgrade.get(), 3, "helper count");
    return scene::Part<TextLabel>(scene::ChildAt(counter, 0, "count label"), "TextLabel (count label)");
}

void UpgradePanel::ShowHelperCount(int count) {
    if (TextLabel* label = HelperCountLabel()) label->SetText(count);
}

// ShowHelperCount sets text only, so calling it later does not bring the count back into view.
void UpgradePanel::ShowHelpersFull() {
    SetLook(parts_.helperUpgrade, Look::SoldOut);
    GameObject* counter = scene::ChildAt(parts_.helperUpgrade.get(), 3, "helper count");
    scene::SetShown(scene::ChildAt(counter, 0, "count label"), false);
    scene::SetShown(scene::ChildAt(counter, 1, "full marker"), true);
}

void UpgradePanel::ShowSpeedLevel(int level) {
    const helper_speed::Level& shown = helper_speed::At(level);
    SetWalkingSpeed(shown.walkingSpeed);
    if (TextLabel* label = parts_.speedUpgradeText.get()) label->SetText(shown.levelText);
    if (TextLabel* label = parts_.speedIncreasePrice.get()) label->SetText(shown.nextPrice);
    scene::SetShown(parts_.trueSpeedUpgradeImage.get(), false);
    SetLook(parts_.helperSpeedUpgrade, Look::Buyable);
}

// Switches off the level label itself, not its object, and shows the image instead.
void UpgradePanel::ShowTopSpeedLevel() {
    SetWalkingSpeed(helper_speed::kTopWalkingSpeed);
    if (TextLabel* label = parts_.speedUpgradeText.get()) label->SetEnabled(false);
    scene::SetShown(parts_.trueSpeedUpgradeImage.get(), true);
    SetLook(parts_.helperSpeedUpgrade, Look::SoldOut);
}

// Leaves the walking speed and the price text as they are; the Locked look keeps the price
// displays shown.
void UpgradePanel::LockSpeedCard() {
    if (TextLabel* label = parts_.speedUpgradeText.get()) label->SetText("0");
    SetLook(parts_.helperSpeedUpgrade, Look::Locked);
}

void UpgradePanel::SelectStaffTab() {
    scene::SetShown(parts_.staffMiniPanel.get(), true);
    scene::SetShown(parts_.upgradeMiniPanel.get(), false);
    scene::SetImageColour(parts_.staffButton.get(), kBright);
    scene::SetImageColour(parts_.upgradeButton.get(), kDimmed);
}

void UpgradePanel::SelectUpgradeTab() {
    scene::SetShown(parts_.upgradeMiniPanel.get(), true);
    scene::SetShown(parts_.staffMiniPanel.get(), false);
    scene::SetImageColour(parts_.staffButton.get(), kDimmed);
    scene::SetImageColour(parts_.upgradeButton.get(), kBright);
}

void UpgradePanel::Close() {
    // The panel's own hold goes first, so the player hears of the closing after it; a prompt still
    // running keeps the character frozen.
    PlayerFreezes::Of(parts_).Release(FreezeHolder::StaffPanel());
    if (PlayerCharacter* player = PlayerCharacter::current) player->UpgradePanelClosed();
    scene::Hide(parts_.upgradePanel.get());
    SelectStaffTab();
}

}  // namespace lc
