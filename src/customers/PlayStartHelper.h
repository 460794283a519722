#pragma once
// What a customer tells the helper sent to start its play time. It is
// declared with the customers so that they need not know the staff's
// classes, which sit above them; the staff's Helper is the one
// implementation.
#include "platform/scene/Component.h"

namespace lc {

class PlayStartHelper : public Component {
public:
    // The player began this customer's play time before the helper got
    // there: the helper may go to someone else.
    virtual void PlayStartTakenByPlayer() = 0;
    // The play time the helper began is running.
    virtual void PlayStartDone() = 0;
};

}  // namespace lc
