#include "state/PadDrain.h"

#include <algorithm>

#include "platform/haptics/Haptics.h"
#include "platform/prefs/Prefs.h"
#include "state/ComputerPrice.h"
#include "state/Money.h"

namespace lc {

PadDrainStep DrainPad(const Component& poster, const GameObject* pad, int& remaining, std::string_view priceKey) {
    Money& money = Money::Of(poster);
    PadDrainStep step;
    // A price off the tens (a mistyped pad, a damaged save) ends on a
    // smaller last step instead of overcharging.
    const int wanted = std::clamp(remaining, 0, kPadDrainStep);
    if (wanted == 0) {
        step.scoreAfter = money.Score();
        step.paidUp = true;
        return step;
    }
    if (money.Score() <= 0) {
        step.scoreAfter = money.Score();
        return step;
    }
    Haptic::Pulse(15);
    step.paid = std::min(wanted, money.Score());
    remaining -= step.paid;
    Prefs::SetInt(priceKey, remaining);
    ComputerPrice::ShowOwedOn(pad, remaining);
    money.SpendUpTo(poster, step.paid, MoneyReason::Change("drain step"));
    step.scoreAfter = money.Score();
    step.paidUp = remaining <= 0;
    return step;
}

}  // namespace lc
