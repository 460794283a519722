#pragma once
// Where the sound sources of one World play. The default is the null output
// (NullAudioOutput), which plays nothing but keeps time, so the game
// behaves the same headless and windowed; the window mode installs
// SdlAudioOutput instead.
//
// Each source is known by an id that is never reused. `now` is the World's
// game time in seconds; an output that plays real sound goes by its own
// playback instead.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioBus.h"

namespace lc {

class AudioClip;

using AudioSourceId = std::uint64_t;
// A fresh id, unique across Worlds and outputs: a new source never
// inherits another's voice or count.
AudioSourceId NextAudioSourceId();

class AudioOutput {
public:
    static std::unique_ptr<AudioOutput> CreateDefault();
    virtual ~AudioOutput() = default;

    // Plays `clip` from its first sample for that source, cutting off what
    // the source played before. A null clip counts as a play of silence.
    virtual void Play(AudioSourceId source, const AudioClip* clip, float volume, bool loop, AudioBus bus,
                      double now) = 0;
    virtual void Stop(AudioSourceId source) = 0;
    virtual bool IsPlaying(AudioSourceId source, double now) const = 0;
    // Seconds into the clip that the source plays; 0 when it plays nothing.
    virtual double PlaybackPosition(AudioSourceId source, double now) const = 0;
    // The source is gone: stop it and forget it.
    virtual void Release(AudioSourceId source) = 0;

    // The level of a whole bus, 0 to 1; a speaker glides to it rather than
    // jumping, so that a change never clicks.
    virtual void SetBusVolume(AudioBus bus, float volume) = 0;
    virtual float BusVolume(AudioBus bus) const = 0;
    // Silences everything (the player turned the sound off, or the game is
    // out of sight) without stopping what plays.
    virtual void SetMuted(bool muted) = 0;
    virtual bool muted() const = 0;
};

}  // namespace lc
