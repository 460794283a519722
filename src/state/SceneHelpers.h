#pragma once
// Small steps every game component takes on the scene: a child by its index,
// a piece of a list by its index, show and hide, a label's text and an
// image's colour. A piece the scene lacks is named in the log with its place
// in the scene, once per call, so the content can be mended; the caller goes
// on with what is there.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"

namespace lc {
class AudioSource;
}

namespace lc::scene {

// Child `index` of `parent`; nullptr (and a log line naming the parent's path
// and `role`) when the parent has no such child. A null parent stays quiet:
// its own absence has been reported where it was looked up.
void ReportMissingPart(const GameObject& o, const char* role);

GameObject* ChildAt(const GameObject* parent, std::size_t index, const char* role);

// Entry `index` of a list of scene references, or nullptr past either end or
// when the object is gone. Past the end is no fault: it is how "every pad of
// the row is bought" reads.
GameObject* At(const std::vector<Ref<GameObject>>& list, int index);
inline int Count(const std::vector<Ref<GameObject>>& list) { return static_cast<int>(list.size()); }

// Component `T` of `o`; nullptr (and a log line naming the path and `role`)
// when the object does not carry one. A null object stays quiet.
template <class T>
T* Part(const GameObject* o, const char* role) {
    if (!o) return nullptr;
    T* part = o->GetComponent<T>();
    if (!part) ReportMissingPart(*o, role);
    return part;
}

void SetShown(GameObject* o, bool shown);
inline void Show(GameObject* o) { SetShown(o, true); }
inline void Hide(GameObject* o) { SetShown(o, false); }
// Shows `o` at a uniform local scale (pads and land pop up at their size).
void ShowAtScale(GameObject* o, float scale);

// The text of the label `o` carries (a missing label is logged).
void SetText(GameObject* o, std::string text);
void SetText(GameObject* o, int value);
// The colour of the image `o` carries (a missing image is logged).
void SetImageColour(GameObject* o, const Color& colour);

// Plays a sound of the scene; a sound the scene lacks stays silent.
void Play(const Ref<AudioSource>& sound);

}  // namespace lc::scene
