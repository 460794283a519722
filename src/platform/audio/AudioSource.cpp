/*
 * Turns a scene object's sound settings into calls on the World's AudioOutput, which knows the
 * source by its id alone. Play looks the clip's name up in the shared ClipBank and hands over the
 * settings as they stand at that moment, so a later change to a field is heard only at the next
 * Play. Whether and where the clip plays is asked of the output.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/AudioClipRefCodec.h"
#include "platform/audio/ClipBank.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"

namespace lc {

// Counts up before returning, so the first id is 1; the atomic keeps ids distinct across threads.
AudioSourceId NextAudioSourceId() {
    static std::atomic<AudioSourceId> last{0};
    return ++last;
}

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.field("clip", &AudioSource::clip);
    f.field("volume", &AudioSource::volume);
    f.field("loop", &AudioSource::loop);
    f.field("playOnAwake", &AudioSource::playOnAwake);
    f.field("backdrop", &AudioSource::backdrop);
}

AudioSource::AudioSource() : id_(NextAudioSourceId()) {}

// The warning flag is not copied: a copy with an unknown clip name reports it again.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      backdrop(other.backdrop),
      id_(NextAudioSourceId()) {}

AudioOutput& AudioSource::output() const { return world().services().Get<AudioOutput>(); }

double AudioSource::now() const { return world().clock().time; }

const AudioClip* AudioSource::ResolveClip() {
    if (clip.empty()) return nullptr;
    const AudioClip* found = ClipBank::Shared().Find(clip.name);
    // The flag is never cleared, so a source logs one error at most, even if its name later
    // changes to another unknown one.
    if (!found && !warnedUnknownClip_) {
        // Scene files are checked at load; this is a name set from code.
        warnedUnknownClip_ = true;
        world().services().Get<LogService>().Error("AudioSource on \"" + gameObject().Path() +
                                                   "\": no clip named \"" + clip.name + "\" (known: " +
                                                   ClipBank::Shared().NameList() + "), playing silence");
    }
    return found;
}

void AudioSource::Play() {
    // Returns before the count, so a refused play leaves playCount_ alone.
    if (!isActiveAndEnabled()) return;
    ++playCount_;
    // An unresolved clip goes on as null, which still replaces what this source was playing.
    output().Play(id_, ResolveClip(), std::clamp(volume, 0.0f, 1.0f), loop,
                  backdrop ? AudioBus::Backdrop : AudioBus::Effects, now());
}

void AudioSource::Stop() { output().Stop(id_); }

bool AudioSource::isPlaying() const { return output().IsPlaying(id_, now()); }

double AudioSource::playbackPosition() const { return output().PlaybackPosition(id_, now()); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { output().Release(id_); }

LC_REGISTER_COMPONENT(AudioSource)

}  // namespace lc
