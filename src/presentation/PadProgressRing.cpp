/*
 * Each frame this fills the pad's ring image by the share of the price already paid. The full
 * price comes from the ComputerPrice on the parent object, while the sum still owed is read back
 * from the text of the parent's first child, so ring and label agree.
 */
#include "presentation/PadProgressRing.h"

#include <algorithm>
#include <charconv>

#include "customers/ComputerPrice.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace lc {

LC_REGISTER_COMPONENT(PadProgressRing)

float PadProgressRing::PaidShare(int full, int remaining) {
    // A price of zero or less gives an empty ring and keeps the division below from dividing by
    // zero.
    if (full <= 0) return 0.0f;
    // With 200 in full and 50 remaining the share is 0.75; a remainder above the full price clamps
    // to 0, a negative one to 1.
    return std::clamp(1.0f - static_cast<float>(remaining) / static_cast<float>(full), 0.0f, 1.0f);
}

// After the frame's drain step, so that the ring and the label move together.
void PadProgressRing::LateUpdate() {
    Image* fill = gameObject().GetComponent<Image>();
    const GameObject* pad = gameObject().parent();
    if (!fill || !pad) return;
    const ComputerPrice* price = pad->GetComponent<ComputerPrice>();
    const GameObject* shown = pad->GetChild(0);
    const TextLabel* label = shown ? shown->GetComponent<TextLabel>() : nullptr;
    if (!price || !label) return;
    int remaining = price->computerPrice;
    const std::string& text = label->text;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), remaining);
    // A label that does not start with a number counts as nothing paid, so the ring is empty.
    if (read.ec != std::errc()) remaining = price->computerPrice;
    fill->fillAmount = PaidShare(price->computerPrice, remaining);
}

}  // namespace lc
