#pragma once
// The speaker output of the window mode: the default SDL audio device as
// float32 stereo at 48 kHz, fed by AudioMixer from SDL's audio thread.
//
//   try {
//       world.services().Set<AudioOutput>(SdlAudioOutput::Open());
//   } catch (const AudioDeviceError& e) {
//       spdlog::warn("{}", e.what());   // play on silently
//   }
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace lc {

// There is no audio device (a machine without sound, CI); the message says why.
class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 512;  // about 11 ms of latency

    // The open device; throws AudioDeviceError when there is none.
    static std::unique_ptr<SdlAudioOutput> Open();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput() override;

    void Play(AudioSourceId source, const AudioClip* clip, float volume, bool loop, AudioBus bus,
              double now) override;
    void Stop(AudioSourceId source) override;
    bool IsPlaying(AudioSourceId source, double now) const override;
    double PlaybackPosition(AudioSourceId source, double now) const override;
    void Release(AudioSourceId source) override;
    void SetBusVolume(AudioBus bus, float volume) override;
    float BusVolume(AudioBus bus) const override;
    void SetMuted(bool muted) override;
    bool muted() const override;

    // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

private:
    SdlAudioOutput() = default;
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    // Holds the device lock for the life of one voice edit or query.
    class Lock {
    public:
        explicit Lock(std::uint32_t device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::uint32_t device_;
    };

    std::uint32_t device_ = 0;
    std::string driver_;
    AudioMixer mixer_;
};

}  // namespace lc
