#pragma once
// The full price of what a purchase pad sells (a computer or a piece of land)
// and what is still owed on it, which the pad's label (child 0) shows and its
// progress ring fills by.
#include <optional>

#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class ComputerPrice : public Component {
public:
    static void Describe(Fields<ComputerPrice>& f);

    int computerPrice = 0;

    // The full price until a payment, or a saved price left half paid, is
    // shown on the pad.
    int owed() const { return owed_.value_or(computerPrice); }
    // The one way a pad's label changes: the drain step and the pads coming
    // on offer tell it what is owed.
    void ShowOwed(int owed);
    // The same for any pad; a pad without a price only has its label.
    static void ShowOwedOn(const GameObject* pad, int owed);

private:
    std::optional<int> owed_;
};

}  // namespace lc
