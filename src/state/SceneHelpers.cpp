/*
 * Steps on scene objects that accept a null object and do nothing with it. ChildAt and Part log a
 * piece missing from an object that exists, and the null they return passes quietly through the
 * next call, so a chain of lookups logs one gap once.
 */
#include "state/SceneHelpers.h"

#include "platform/audio/AudioSource.h"

#include "platform/log/LogService.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace lc::scene {

void ReportMissingPart(const GameObject& o, const char* role) {
    Log::Error(o.Path() + ": has no " + role);
}

GameObject* ChildAt(const GameObject* parent, std::size_t index, const char* role) {
    if (!parent) return nullptr;
    GameObject* child = parent->GetChild(index);
    if (!child) Log::Error(parent->Path() + ": has no child " + std::to_string(index) + " (" + role + ")");
    return child;
}

GameObject* At(const std::vector<Ref<GameObject>>& list, int index) {
    // A negative index is refused before the cast to the unsigned size type; with three entries, 0
    // to 2 pass and 3 gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void ShowAtScale(GameObject* o, float scale) {
    if (!o) return;
    o->SetActive(true);
    o->transform.SetLocalScale(Vec3(scale));
}

void SetText(GameObject* o, std::string text) {
    if (auto* label = Part<TextLabel>(o, "text label")) label->SetText(std::move(text));
}

void SetText(GameObject* o, int value) {
    if (auto* label = Part<TextLabel>(o, "text label")) label->SetText(value);
}

void SetImageColour(GameObject* o, const Color& colour) {
    if (auto* image = Part<Image>(o, "image")) image->color = colour;
}

void Play(const Ref<AudioSource>& sound) {
    if (AudioSource* s = sound.get()) s->Play();
}

}  // namespace lc::scene
