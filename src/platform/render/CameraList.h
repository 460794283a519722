#pragma once
// The cameras of one World that are active and enabled, in the order they
// became so.
#include <vector>

#include "platform/loop/WorldSystem.h"

namespace lc {

class Camera;

class CameraList : public WorldSystem {
public:
    explicit CameraList(World&) {}
    void Add(Camera& c);
    void Remove(Camera& c);
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    std::vector<Camera*> cameras_;
};

}  // namespace lc
