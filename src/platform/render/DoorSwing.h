#pragma once
// A door leaf that swings open about its own position while its animation
// controller plays the state the scene names as its open state, and shuts
// again on any other. Drawn only: the object's transform and its contact
// volume stay where the scene put them.
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

class DoorSwing : public Component {
public:
    static void Describe(Fields<DoorSwing>& f);

    float openAngle = 90.0f;  // degrees
    float swingSeconds = 0.5f;
    Vec3 axis{0, 1, 0};
    // The state that opens it; none: it stays shut.
    std::string openState;

    // Moves the shown angle toward the state's over `seconds` of real time
    // and returns the extra rotation to draw.
    Quat Advance(std::string_view stateName, float seconds);
    float shownAngle() const { return shown_.angle; }

private:
    struct Shown {  // not carried into copies of a template
        float angle = 0;
        Shown() = default;
        Shown(const Shown&) {}
        Shown& operator=(const Shown&) { return *this; }
    };
    Shown shown_;
};

}  // namespace lc
