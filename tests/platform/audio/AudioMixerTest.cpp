#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

using namespace lc;

namespace {

AudioClip Constant(float value, std::size_t frames) {
    AudioClip c;
    c.name = "test";
    c.samples.assign(frames, value);
    return c;
}

AudioClip Ramp(std::size_t frames) {
    AudioClip c;
    c.name = "ramp";
    for (std::size_t i = 0; i < frames; ++i) c.samples.push_back(static_cast<float>(i) / frames);
    return c;
}

std::vector<float> MixFrames(AudioMixer& m, std::size_t frames) {
    std::vector<float> out(2 * frames, 123.0f);  // garbage that Mix must overwrite
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixer, TwoFullScaleVoicesStayWithinFullScale) {
    const AudioClip up = Constant(1.0f, 256);
    const AudioClip down = Constant(-1.0f, 256);
    for (const AudioClip* clip : {&up, &down}) {
        AudioMixer m;
        m.Start(1, *clip, 1.0f, false);
        m.Start(2, *clip, 1.0f, false);
        const auto out = MixFrames(m, 256);
        for (float s : out) {
            ASSERT_LE(std::abs(s), 1.0f);
            ASSERT_GT(std::abs(s), AudioMixer::kLimiterKnee);  // loud, not muted
        }
    }
}

TEST(AudioMixer, QuietVoicesAddUpExactlyOnBothChannels) {
    const AudioClip a = Constant(0.3f, 64);
    const AudioClip b = Constant(0.2f, 64);
    AudioMixer m;
    m.Start(1, a, 1.0f, false);
    m.Start(2, b, 0.5f, false);
    const auto out = MixFrames(m, 64);
    for (float s : out) ASSERT_FLOAT_EQ(s, 0.4f);
}

TEST(AudioMixer, LimiterIsSmoothAndMonotoneAboveTheKnee) {
    float previous = 0;
    for (float x = 0; x <= 4.0f; x += 0.01f) {
        const float y = AudioMixer::Limit(x);
        ASSERT_GE(y, previous) << x;
        ASSERT_LE(y, 1.0f) << x;
        ASSERT_FLOAT_EQ(AudioMixer::Limit(-x), -y);
        previous = y;
    }
    const float k = AudioMixer::kLimiterKnee;
    EXPECT_NEAR(AudioMixer::Limit(k + 1e-3f), k + 1e-3f, 1e-5f);
}

TEST(AudioMixer, StartingAPlayingSourceRestartsItsVoiceFromTheFirstFrame) {
    const AudioClip ramp = Ramp(1000);
    AudioMixer m;
    m.Start(7, ramp, 1.0f, false);
    MixFrames(m, 300);
    EXPECT_EQ(m.Cursor(7), 300u);
    m.Start(7, ramp, 1.0f, false);
    EXPECT_EQ(m.Cursor(7), 0u);
    EXPECT_EQ(m.activeVoices(), 1);  // the same voice, not a second one
    const auto out = MixFrames(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.001f);
}

TEST(AudioMixer, AOneOffVoiceEndsWithItsClipAndALoopWraps) {
    const AudioClip ramp = Ramp(100);
    AudioMixer m;
    m.Start(1, ramp, 1.0f, false);
    m.Start(2, ramp, 1.0f, true);
    auto out = MixFrames(m, 150);
    EXPECT_FALSE(m.IsPlaying(1));
    EXPECT_EQ(m.Cursor(1), 0u);
    EXPECT_TRUE(m.IsPlaying(2));
    EXPECT_EQ(m.Cursor(2), 50u);
    // Frame 120: only the loop sounds, at its frame 20.
    EXPECT_FLOAT_EQ(out[2 * 120], 0.2f);
    m.Stop(2);
    EXPECT_FALSE(m.IsPlaying(2));
    out = MixFrames(m, 4);
    for (float s : out) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixer, WhenEveryVoiceIsBusyTheOldestOneOffIsTakenBeforeAnyLoop) {
    const AudioClip clip = Constant(0.01f, 10000);
    AudioMixer m;
    m.Start(1, clip, 1.0f, true);  // oldest, but a loop
    for (AudioSourceId s = 2; s <= AudioMixer::kVoices; ++s) m.Start(s, clip, 1.0f, false);
    ASSERT_EQ(m.activeVoices(), AudioMixer::kVoices);
    m.Start(100, clip, 1.0f, false);
    EXPECT_TRUE(m.IsPlaying(100));
    EXPECT_TRUE(m.IsPlaying(1));
    EXPECT_FALSE(m.IsPlaying(2));
    EXPECT_TRUE(m.IsPlaying(3));
    EXPECT_EQ(m.activeVoices(), AudioMixer::kVoices);
}

TEST(AudioMixer, AnEmptyClipStopsTheSourceAndVolumeIsKeptWithinZeroToOne) {
    const AudioClip clip = Constant(0.5f, 100);
    const AudioClip empty = Constant(0.0f, 0);
    AudioMixer m;
    m.Start(1, clip, 1.0f, false);
    m.Start(1, empty, 1.0f, false);
    EXPECT_FALSE(m.IsPlaying(1));
    m.Start(2, clip, 3.0f, false);
    m.Start(3, clip, -2.0f, false);
    const auto out = MixFrames(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}
