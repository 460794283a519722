#include "player/PadProgressRing.h"

#include <algorithm>

#include "state/ComputerPrice.h"
#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/Image.h"

namespace lc {

LC_REGISTER_COMPONENT(PadProgressRing)

float PadProgressRing::PaidShare(int full, int remaining) {
    if (full <= 0) return 0.0f;
    return std::clamp(1.0f - static_cast<float>(remaining) / static_cast<float>(full), 0.0f, 1.0f);
}

// After the frame's drain step, so that the ring and the label move together.
void PadProgressRing::LateUpdate() {
    Image* fill = gameObject().GetComponent<Image>();
    const GameObject* pad = gameObject().parent();
    if (!fill || !pad) return;
    if (const ComputerPrice* price = pad->GetComponent<ComputerPrice>())
        fill->fillAmount = PaidShare(price->computerPrice, price->owed());
}

}  // namespace lc
