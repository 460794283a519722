#pragma once
// The headless output: nothing sounds, but every play is counted and a
// source reads as playing for its clip's length in game time (for ever
// when it loops), exactly as it would with a speaker.
#include <array>
#include <unordered_map>

#include "platform/audio/AudioOutput.h"

namespace lc {

class NullAudioOutput : public AudioOutput {
public:
    void Play(AudioSourceId source, const AudioClip* clip, float volume, bool loop, AudioBus bus,
              double now) override;
    void Stop(AudioSourceId source) override;
    bool IsPlaying(AudioSourceId source, double now) const override;
    double PlaybackPosition(AudioSourceId source, double now) const override;
    void Release(AudioSourceId source) override;
    void SetBusVolume(AudioBus bus, float volume) override;
    float BusVolume(AudioBus bus) const override { return busVolume_[static_cast<std::size_t>(bus)]; }
    void SetMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }

    // Plays of that source so far (kept after it stops, dropped at Release).
    int playCount(AudioSourceId source) const;
    // Plays of every source, released ones included.
    int totalPlayCount() const { return totalPlays_; }
    // The bus of that source's last play (Effects when it never played).
    AudioBus busOf(AudioSourceId source) const;

private:
    struct Track {
        const AudioClip* clip = nullptr;
        double startedAt = 0;
        bool loop = false;
        AudioBus bus = AudioBus::Effects;
        bool stopped = true;
        int plays = 0;
    };
    std::unordered_map<AudioSourceId, Track> tracks_;
    int totalPlays_ = 0;
    std::array<float, kAudioBusCount> busVolume_{1.0f, 1.0f};
    bool muted_ = false;
};

}  // namespace lc
