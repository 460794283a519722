/*
 * Forwards each call to the clock of whichever World is current on the calling thread, so one must
 * be current before any of these is used.
 */
#pragma once
// The current World's clock, as the game code reads it.
#include "platform/loop/World.h"

namespace lc {

struct Time {
    static Clock& clock() { return World::Current()->clock(); }
    // During a fixed step this equals fixedDeltaTime, because the World swaps it.
    static float deltaTime() { return clock().deltaTime; }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
    static float fixedDeltaTime() { return clock().fixedDeltaTime; }
    static float timeScale() { return clock().timeScale; }
    static void SetTimeScale(float s) { clock().timeScale = s; }
    static float time() { return static_cast<float>(clock().time); }
    static float unscaledTime() { return static_cast<float>(clock().unscaledTime); }
    static std::int64_t frameCount() { return clock().frameCount; }
};

}  // namespace lc
