#pragma once
// The full price of what a purchase pad sells (a computer or a piece of land).
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class ComputerPrice : public Component {
public:
    static void Describe(Fields<ComputerPrice>& f);

    int computerPrice = 0;
};

}  // namespace lc
