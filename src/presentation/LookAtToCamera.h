#pragma once
// A billboard: labels and markers over the cafe keep turning their face to
// the main camera, whichever way the camera flies.
#include "platform/scene/Component.h"

namespace lc {

class LookAtToCamera : public Component {
public:
    void Update() override;
};

}  // namespace lc
