/*
 * Runs the SDL audio output with two driver names, one that does not exist and SDL's dummy one, so
 * no sound hardware is needed. A helper passes the name through the environment and turns a failed
 * open into a message. The tests check that message, the state of single voices on an opened
 * device, and a scene source whose sound must end with its object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/loop/World.h"

using namespace lc;

namespace {

// SDL reads the driver name when its audio starts, which each Open does.
// The device, or nullptr with the reason in `error`.
std::unique_ptr<SdlAudioOutput> OpenWith(const char* driver, std::string& error) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    std::unique_ptr<SdlAudioOutput> out;
    try {
        out = SdlAudioOutput::Open();
    } catch (const AudioDeviceError& e) {
        error = e.what();
    }
    // Reached after an AudioDeviceError too, since the catch above swallows it, so the driver name
    // does not leak into a later test.
    unsetenv("SDL_AUDIODRIVER");
    return out;
}

}  // namespace

TEST(SdlAudioOutput, WithoutAnAudioDeviceOpenFailsWithAReason) {
    std::string error;
    auto out = OpenWith("no-such-driver", error);
    EXPECT_EQ(out, nullptr);
    // rfind from position 0 can match only at the start, so a result of 0 means the message begins
    // with this prefix.
    EXPECT_EQ(error.rfind("audio: no sound, ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("audio: no sound, ").size());
}

TEST(SdlAudioOutput, TheDummyDeviceOpensPlaysAndStops) {
    std::string error;
    auto out = OpenWith("dummy", error);
    ASSERT_NE(out, nullptr) << error;
    EXPECT_EQ(out->driver(), "dummy");
    const AudioClip* chime = ClipBank::Shared().Find("chime");
    out->Play(1, chime, 1.0f, true, AudioBus::Effects, 0);
    EXPECT_TRUE(out->IsPlaying(1, 0));
    EXPECT_FALSE(out->IsPlaying(2, 0));
    // The audio thread pulls the mix: the voice moves on by itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline bounds the wait: if the voice never moves, the check below fails after five
    // seconds and the test does not hang.
    while (out->PlaybackPosition(1, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(out->PlaybackPosition(1, 0), 0.0);
    out->Stop(1);
    EXPECT_FALSE(out->IsPlaying(1, 0));
    EXPECT_EQ(out->PlaybackPosition(1, 0), 0.0);
    out->Play(3, nullptr, 1.0f, false, AudioBus::Effects, 0);
    EXPECT_FALSE(out->IsPlaying(3, 0));
}

TEST(SdlAudioOutput, ASourceOfTheWorldPlaysThroughTheInstalledDevice) {
    std::string error;
    auto device = OpenWith("dummy", error);
    ASSERT_NE(device, nullptr) << error;
    World world;
    // The services take ownership and leave `device` empty, so the test goes on through the
    // reference Set returns. The cast holds because the object just put in is an SdlAudioOutput.
    SdlAudioOutput& out = static_cast<SdlAudioOutput&>(world.services().Set<AudioOutput>(std::move(device)));
    auto& s = world.scene().CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip.name = "cash";
    s.loop = true;
    s.Play();
    const auto id = s.id();  // the source is gone once its object is removed
    EXPECT_TRUE(out.IsPlaying(id, 0));
    EXPECT_TRUE(s.isPlaying());
    world.scene().Destroy(s.gameObject());
    // A destroyed object goes at the frame's end, so one frame must run before the voice is
    // expected to be silent.
    world.RunFrames(1);
    EXPECT_FALSE(out.IsPlaying(id, 0));
}
