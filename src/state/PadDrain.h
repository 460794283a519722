#pragma once
// One step of paying for a pad while the player stands on it, the same for
// the computer pads, the land pads and the tutorial pad: up to 10 goes from
// the score into the pad, never more than the score holds nor more than is
// still owed, so nothing is lost or made on the way and the score never
// goes below 0. The pad's price shows what is left on its label and ring;
// the owed price is saved at every step, so a purchase broken off goes on
// from there.
#include <string_view>

namespace lc {

class Component;
class GameObject;

struct PadDrainStep {
    int paid = 0;        // 0: the score is spent, nothing happened
    int scoreAfter = 0;  // the score once paid
    bool paidUp = false;  // nothing is owed any more: the purchase completes
};

inline constexpr int kPadDrainStep = 10;

// `remaining` is what is still owed; it is saved under `priceKey` and shown
// on the pad's child 0.
PadDrainStep DrainPad(const Component& poster, const GameObject* pad, int& remaining, std::string_view priceKey);

}  // namespace lc
