#include "customers/ComputerPrice.h"
#include "state/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"
#include "state/SceneHelpers.h"

namespace lc {

namespace {

const ComputerPrice* PriceOf(const GameObject* pad) { return pad ? pad->GetComponent<ComputerPrice>() : nullptr; }

// A pad's child 0 is the label with what is left to pay.
void ShowPrice(const GameObject* pad, int price) { scene::SetText(scene::ChildAt(pad, 0, "price label"), price); }

}  // namespace

// A purchase left half paid shows what is still owed; an untouched pad its
// full price.
void Controller_Player::ShowPadPrices(const std::vector<Ref<GameObject>>& computerPads,
                                      const std::vector<Ref<GameObject>>& landPads) {
    const GameObject* computerPad = scene::At(computerPads, Prefs::GetInt(keys::ComputerCount));
    if (const ComputerPrice* price = PriceOf(computerPad)) computerBuyPrice = price->computerPrice;
    const int computerOwed = Prefs::GetInt(keys::ComputerBuyPrice);
    if (computerOwed != 0)
        ShowPrice(computerPad, computerOwed);
    else if (PriceOf(computerPad))
        ShowPrice(computerPad, computerBuyPrice);

    const GameObject* landPad = scene::At(landPads, Prefs::GetInt(keys::LandCount));
    const ComputerPrice* landPrice = PriceOf(landPad);
    if (!landPrice) return;
    landBuyPrice = landPrice->computerPrice;
    const int landOwed = Prefs::GetInt(keys::LandBuyPrice);
    ShowPrice(landPad, landOwed != 0 ? landOwed : landBuyPrice);
}

}  // namespace lc
