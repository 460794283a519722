#pragma once
// A looping picture on a world-space sprite: every `timee` seconds the next
// frame of `gify` goes onto the object's SpriteRenderer, back to the first
// after the last. The loop runs while the object is shown and starts over
// from the first frame each time it is shown again.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace lc {

template <class T>
class Fields;

class Routine;

class GIFPlayer : public Component {
public:
    static void Describe(Fields<GIFPlayer>& f);

    // The frames, in playing order.
    std::vector<Sprite> gify;

private:
    // The frame shown last.
    int i = 0;

public:
    // Seconds between two frame changes; 0 changes the picture every frame.
    float timee = 0.0f;

    void OnEnable() override;
    // Starts the loop over as showing the object does. Called while a loop
    // runs it adds a second one: both step the same frame index, so the
    // picture changes twice as often.
    void StartGif();

private:
    void LaunchTurn();
    Routine Turn();
    void ShowNextFrame();
};

}  // namespace lc
