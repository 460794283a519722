/*
 * Sums the playing clips into a stereo buffer. Start claims a voice and points it at the clip's
 * samples; Mix clears the buffer, adds the active voices block by block through per-frame gain
 * ramps, then meters and limits the sum. SetBusVolume and SetMuted only set targets: the levels
 * themselves move while mixing. Start looks for the source's own voice before taking another, so a
 * source never holds two active voices.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace lc {

AudioMixer::Voice* AudioMixer::VoiceOf(AudioSourceId source) {
    for (Voice& v : voices_)
        if (v.active && v.source == source) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::VoiceOf(AudioSourceId source) const {
    for (const Voice& v : voices_)
        if (v.active && v.source == source) return &v;
    return nullptr;
}

// With every voice busy, a loop started 1st and one-offs started 5th and 9th, the 5th is taken; a
// loop goes only when all voices loop.
AudioMixer::Voice& AudioMixer::FreeOrOldest() {
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (!v.active) return v;
        // A looping sound (music, a hum) outlives any burst of one-off sounds.
        const bool better = !oldest || (oldest->loop && !v.loop) ||
                            (oldest->loop == v.loop && v.startedAt < oldest->startedAt);
        if (better) oldest = &v;
    }
    return *oldest;
}

void AudioMixer::Start(AudioSourceId source, const AudioClip& clip, float volume, bool loop, AudioBus bus) {
    Voice* v = VoiceOf(source);
    // A voice of no frames must not become active: MixVoice reads a sample before it tests for the
    // end.
    if (clip.frames() == 0) {
        if (v) v->active = false;
        return;
    }
    if (!v) v = &FreeOrOldest();
    v->source = source;
    // The voice keeps a bare pointer, so the clip must outlive its playing.
    v->samples = clip.samples().data();
    v->frames = clip.frames();
    v->cursor = 0;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    v->loop = loop;
    v->bus = bus;
    v->active = true;
    v->startedAt = ++starts_;
}

void AudioMixer::Stop(AudioSourceId source) {
    if (Voice* v = VoiceOf(source)) v->active = false;
}

bool AudioMixer::IsPlaying(AudioSourceId source) const { return VoiceOf(source) != nullptr; }

std::size_t AudioMixer::Cursor(AudioSourceId source) const {
    const Voice* v = VoiceOf(source);
    return v ? v->cursor : 0;
}

int AudioMixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) { busTarget_[Index(bus)] = std::clamp(volume, 0.0f, 1.0f); }

float AudioMixer::Limit(float x) {
    const float a = std::abs(x);
    if (a <= kLimiterKnee) return x;
    constexpr float room = kCeiling - kLimiterKnee;
    // The curve leaves the knee with slope 1, so there is no kink: an input of 0.8 gives 0.6 + 0.2
    // * tanh(1), about 0.75.
    const float bent = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
    // tanh rounds to 1 for a large pile-up: keep the last step below the ceiling.
    return std::copysign(std::min(bent, std::nextafter(kCeiling, 0.0f)), x);
}

void AudioMixer::Glide(float& level, float target, Gains& out, std::size_t frames) {
    // 4 / 48000 a frame, so 0 to 1 takes 12000 frames. `level` carries on from block to block, and
    // min and max keep it from overshooting.
    constexpr float step = kGlidePerSecond / AudioClip::kSampleRate;
    for (std::size_t i = 0; i < frames; ++i) {
        if (level < target) level = std::min(target, level + step);
        else if (level > target) level = std::max(target, level - step);
        out[i] = level;
    }
}

void AudioMixer::MixVoice(Voice& v, float* stereo, std::size_t frames, const Gains& gain) {
    for (std::size_t i = 0; i < frames; ++i) {
        const float s = v.samples[v.cursor] * v.volume * gain[i];
        stereo[2 * i] += s;
        stereo[2 * i + 1] += s;
        // Wrapping here lets a loop shorter than the block repeat within it.
        if (++v.cursor == v.frames) {
            if (!v.loop) {
                v.active = false;
                return;
            }
            v.cursor = 0;
        }
    }
}

void AudioMixer::MixBlock(float* stereo, std::size_t frames) {
    Gains master;
    Glide(masterLevel_, muted_ ? 0.0f : 1.0f, master, frames);
    std::array<Gains, kAudioBusCount> bus;
    for (std::size_t b = 0; b < kAudioBusCount; ++b) {
        Glide(busLevel_[b], busTarget_[b], bus[b], frames);
        for (std::size_t i = 0; i < frames; ++i) bus[b][i] *= master[i] * kHeadroom;
    }
    for (Voice& v : voices_)
        if (v.active) MixVoice(v, stereo, frames, bus[Index(v.bus)]);
}

void AudioMixer::Mix(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    // 600 frames are mixed as 256, 256 and 88; the buffer offset is doubled because each frame
    // holds two samples.
    for (std::size_t done = 0; done < frames; done += kBlock)
        MixBlock(stereo + 2 * done, std::min(kBlock, frames - done));
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        const float a = std::abs(stereo[i]);
        meter_.peakBeforeLimit = std::max(meter_.peakBeforeLimit, a);
        if (a > kLimiterKnee) ++meter_.limited;
        stereo[i] = Limit(stereo[i]);
    }
    meter_.samples += 2 * frames;
}

}  // namespace lc
