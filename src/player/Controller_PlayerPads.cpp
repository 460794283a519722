#include "customers/ComputerPrice.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"

namespace lc {

namespace {

// The pad on offer at a saved count, or nullptr once every pad of the row is
// bought (or the scene lost it).
GameObject* PadAt(const std::vector<Ref<GameObject>>& pads, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pads.size()) return nullptr;
    return pads[static_cast<std::size_t>(index)].get();
}

const ComputerPrice* PriceOf(const GameObject* pad) { return pad ? pad->GetComponent<ComputerPrice>() : nullptr; }

void ShowPrice(const GameObject* pad, int price) {
    const GameObject* label = pad ? pad->GetChild(0) : nullptr;
    if (TextLabel* text = label ? label->GetComponent<TextLabel>() : nullptr) text->SetText(price);
}

}  // namespace

// A purchase left half paid shows what is still owed; an untouched pad its
// full price.
void Controller_Player::ShowPadPrices(const std::vector<Ref<GameObject>>& computerPads,
                                      const std::vector<Ref<GameObject>>& landPads) {
    const GameObject* computerPad = PadAt(computerPads, Prefs::GetInt(keys::ComputerCount));
    if (const ComputerPrice* price = PriceOf(computerPad)) computerBuyPrice = price->computerPrice;
    const int computerOwed = Prefs::GetInt(keys::ComputerBuyPrice);
    if (computerOwed != 0)
        ShowPrice(computerPad, computerOwed);
    else if (PriceOf(computerPad))
        ShowPrice(computerPad, computerBuyPrice);

    const GameObject* landPad = PadAt(landPads, Prefs::GetInt(keys::LandCount));
    const ComputerPrice* landPrice = PriceOf(landPad);
    if (!landPrice) return;
    landBuyPrice = landPrice->computerPrice;
    const int landOwed = Prefs::GetInt(keys::LandBuyPrice);
    ShowPrice(landPad, landOwed != 0 ? landOwed : landBuyPrice);
}

}  // namespace lc
