/*
 * Binds a button's fields to their names in scene data and runs its bound operations, in list
 * order, when it is clicked.
 */
#include "platform/ui/Button.h"

#include "platform/audio/AudioClipRefCodec.h"
#include "platform/loop/World.h"
#include "platform/sceneio/ButtonCallCodec.h"
#include "platform/sceneio/Registry.h"
#include "platform/ui/TapHandler.h"

namespace lc {

void Button::Describe(Fields<Button>& f) {
    f.field("interactable", &Button::interactable);
    f.field("onClick", &Button::onClick);
    f.field("pressedColor", &Button::pressedColor);
    f.field("disabledColor", &Button::disabledColor);
    f.field("tapSound", &Button::tapSound);
    f.field("tapVolume", &Button::tapVolume);
}

// Does not ask acceptsTaps, so a caller that must respect a locked button checks first; with
// nothing bound it does nothing.
void Button::Click() {
    // Copied first: an operation may destroy or rebind this very button.
    const std::vector<ButtonCall> calls = onClick;
    for (const ButtonCall& call : calls) call.Invoke();
}

void Button::OnEnable() { world().System<TapHandler>(); }

LC_REGISTER_COMPONENT(Button)

}  // namespace lc
