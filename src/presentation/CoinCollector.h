#pragma once
// The screen coin: flies to a point of the score counter and removes itself.
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class CoinCollector : public Component {
public:
    static void Describe(Fields<CoinCollector>& f);

    // Where the coin flies; its creator sets it before the coin's first frame.
    Ref<Transform> CoinInPanel;
    bool UseTweening = false;

    void Start() override;
    void DestroyCoin();
};

}  // namespace lc
