#pragma once
// Calls run in a later frame, after that frame's Update: for services that
// answer asynchronously on a phone (an outside service's start, a permission
// prompt) and must not answer inside the call that asked.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/loop/WorldSystem.h"

namespace lc {

class DeferredCalls : public WorldSystem {
public:
    explicit DeferredCalls(World& world) : world_(world) {}
    int Order() const override { return system_order::kRoutines - 1; }

    // Runs `call` in the frame after the current one (the first frame, when
    // asked for before the first frame).
    void NextFrame(std::function<void()> call);
    void FrameUpdate(float) override;

private:
    struct Pending {
        std::int64_t frame;
        std::function<void()> call;
    };
    World& world_;
    std::vector<Pending> pending_, due_;
};

}  // namespace lc
