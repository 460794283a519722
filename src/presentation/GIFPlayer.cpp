#include "presentation/GIFPlayer.h"

#include "platform/sceneio/Registry.h"
#include "platform/ui/SpriteCodec.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"

namespace lc {

void GIFPlayer::Describe(Fields<GIFPlayer>& f) {
    f.field("gify", &GIFPlayer::gify);
    f.field("timee", &GIFPlayer::timee);
    f.operation("StartGif", &GIFPlayer::StartGif);
}
LC_REGISTER_COMPONENT(GIFPlayer)

void GIFPlayer::OnEnable() { StartGif(); }

void GIFPlayer::StartGif() {
    i = 0;
    LaunchTurn();
}

void GIFPlayer::LaunchTurn() { StartRoutine(Turn()); }

// One turn of the loop; it launches the next turn as it ends, until the
// object is hidden or removed.
Routine GIFPlayer::Turn() {
    co_await Wait(timee);
    ShowNextFrame();
    LaunchTurn();
}

void GIFPlayer::ShowNextFrame() {
    const int frames = static_cast<int>(gify.size());
    i = i < frames - 1 ? i + 1 : 0;
    // A loop without frames leaves whatever picture the sprite has.
    if (frames == 0) return;
    if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = gify[i];
}

}  // namespace lc
