#pragma once
// A sound attached to a scene object. The game plays it at the moment a
// rule says so; the World's AudioOutput makes it heard (or, headless, only
// keeps time).
//
// Play always starts the clip from its beginning, also when it still plays:
// standing on a purchase pad restarts the pad's sound on every physics step.
// A source on an inactive object, or a disabled one, does not play; it
// stops when it is disabled or its object is deactivated or destroyed.
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class AudioSource : public Component {
public:
    static void Describe(Fields<AudioSource>& f);

    AudioSource();
    // A copy (a template's instance) plays on its own: new id, no plays yet.
    AudioSource(const AudioSource& other);

    AudioClipRef clip;
    float volume = 1;  // 0 to 1, taken at each Play
    bool loop = false;
    bool playOnAwake = false;  // play each time the source becomes active
    // Music or the room's murmur: mixed under the effects, on the bus the
    // game lowers while it wants to be read.
    bool backdrop = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays since the source was created.
    int playCount() const { return playCount_; }
    // Seconds into the clip; 0 when it plays nothing.
    double playbackPosition() const;
    AudioSourceId id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioOutput& output() const;
    double now() const;
    const AudioClip* ResolveClip();

    AudioSourceId id_;
    int playCount_ = 0;
    bool warnedUnknownClip_ = false;
};

}  // namespace lc
