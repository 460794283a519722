#pragma once
// The voices of the speaker output and the mixing of them into a stereo
// buffer. A fixed number of voices, no allocation: Mix runs on the audio
// thread, and the caller holds the device lock around every other call.
//
// Every voice is scaled by its bus's level and by the master headroom
// before the limiter, so that one clip at full volume uses half the range
// and a handful at once still pass unbent; only a pile-up reaches the
// limiter, and its output never goes past kCeiling.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioOutput.h"

namespace lc {

class AudioMixer {
public:
    static constexpr int kVoices = 16;
    // What every voice is multiplied by: -6 dB of room for sounds that
    // overlap.
    static constexpr float kHeadroom = 0.5f;
    // Below the knee the mix passes unchanged; above it, loud moments bend
    // smoothly towards the ceiling instead of clipping.
    static constexpr float kLimiterKnee = 0.6f;
    static constexpr float kCeiling = 0.8f;
    // A bus level or the mute glides by at most this much per second: a
    // full change takes a quarter of a second, without a click.
    static constexpr float kGlidePerSecond = 4.0f;

    // Starts `clip` from its first frame for that source: the source's voice
    // if it has one, else a free one, else the one that started longest ago
    // (looping voices last). An empty clip only stops the source.
    void Start(AudioSourceId source, const AudioClip& clip, float volume, bool loop,
               AudioBus bus = AudioBus::Effects);
    void Stop(AudioSourceId source);
    bool IsPlaying(AudioSourceId source) const;
    // Frames into its clip that the source plays; 0 when it plays nothing.
    std::size_t Cursor(AudioSourceId source) const;
    int activeVoices() const;

    // The level a bus glides to, 0 to 1.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return busTarget_[Index(bus)]; }
    // Muting glides everything to silence; the voices go on underneath.
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // What the mix has done since the last reset: its loudest sample before
    // the limiter and how many samples the limiter had to bend. A mix with
    // enough headroom bends almost none.
    struct Meter {
        float peakBeforeLimit = 0;
        std::uint64_t samples = 0;
        std::uint64_t limited = 0;
    };
    const Meter& meter() const { return meter_; }
    void ResetMeter() { meter_ = {}; }

    // Writes `frames` interleaved stereo frames: every voice centred,
    // scaled by its bus and the headroom, summed and limited, each voice
    // advancing by `frames`.
    void Mix(float* stereo, std::size_t frames);
    // The limiter alone: odd, monotone, the identity up to the knee and
    // always below kCeiling.
    static float Limit(float x);

private:
    struct Voice {
        AudioSourceId source = 0;
        const float* samples = nullptr;
        std::size_t frames = 0;
        std::size_t cursor = 0;
        float volume = 1;
        bool loop = false;
        bool active = false;
        AudioBus bus = AudioBus::Effects;
        std::uint64_t startedAt = 0;  // start sequence number, for stealing
    };
    // Frames mixed with one set of gain ramps; the ramps live on the stack.
    static constexpr std::size_t kBlock = 256;
    using Gains = std::array<float, kBlock>;

    static constexpr std::size_t Index(AudioBus bus) { return static_cast<std::size_t>(bus); }
    Voice* VoiceOf(AudioSourceId source);
    const Voice* VoiceOf(AudioSourceId source) const;
    Voice& FreeOrOldest();
    // Fills `out` with the gain of each of `frames` frames while `level`
    // glides towards `target`.
    static void Glide(float& level, float target, Gains& out, std::size_t frames);
    static void MixVoice(Voice& v, float* stereo, std::size_t frames, const Gains& gain);
    void MixBlock(float* stereo, std::size_t frames);

    std::array<Voice, kVoices> voices_{};
    std::array<float, kAudioBusCount> busTarget_{1.0f, 1.0f};
    std::array<float, kAudioBusCount> busLevel_{1.0f, 1.0f};
    float masterLevel_ = 1;
    bool muted_ = false;
    std::uint64_t starts_ = 0;
    Meter meter_;
};

}  // namespace lc
