/*
 * Checks AudioMixer by mixing clips of known samples and comparing the floats that come out. Tests
 * start voices under a source id, pull frames with MixFrames, then look at the samples, a voice's
 * cursor or the meter. Output is interleaved stereo, so frame i starts at index 2 * i and a block
 * has twice as many samples as frames. Voices are added, scaled by kHeadroom and bent by the
 * limiter above kLimiterKnee, so quiet mixes are compared with plain sums and loud ones with
 * bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

using namespace lc;

namespace {

// A flat level makes the expected mix the same in whichever frame it is read.
AudioClip Constant(float value, std::size_t frames) { return AudioClip("test", std::vector<float>(frames, value)); }

// Sample i is i / frames, so an output value tells which frame was played: 0.001 is frame 1 of
// Ramp(1000), 0.2 is frame 20 of Ramp(100).
AudioClip Ramp(std::size_t frames) {
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) samples.push_back(static_cast<float>(i) / frames);
    return AudioClip("ramp", std::move(samples));
}

// Each call moves the playing voices on by the frames asked for, so even a one-frame probe
// advances their cursors.
std::vector<float> MixFrames(AudioMixer& m, std::size_t frames) {
    std::vector<float> out(2 * frames, 123.0f);  // garbage that Mix must overwrite
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixer, EveryVoiceAtFullScaleStaysBelowTheCeiling) {
    const AudioClip up = Constant(1.0f, 256);
    const AudioClip down = Constant(-1.0f, 256);
    // Both signs are tried because the limiter has to bound the negative side as well.
    for (const AudioClip* clip : {&up, &down}) {
        for (int voices : {2, AudioMixer::kVoices}) {
            SCOPED_TRACE(voices);
            AudioMixer m;
            for (int v = 1; v <= voices; ++v) m.Start(v, *clip, 1.0f, false);
            const auto out = MixFrames(m, 256);
            for (float s : out) {
                ASSERT_LT(std::abs(s), AudioMixer::kCeiling);
                ASSERT_GT(std::abs(s), AudioMixer::kLimiterKnee);  // loud, not muted
            }
            // 256 frames are 512 samples, and each of them is above the knee. The peak is taken
            // before bending, so it is the plain sum: the number of voices times 1.0 times the
            // headroom.
            EXPECT_EQ(m.meter().limited, out.size());
            EXPECT_FLOAT_EQ(m.meter().peakBeforeLimit, voices * AudioMixer::kHeadroom);
        }
    }
}

TEST(AudioMixer, QuietVoicesAddUpExactlyOnBothChannelsUnderTheHeadroom) {
    const AudioClip a = Constant(0.3f, 64);
    const AudioClip b = Constant(0.2f, 64);
    AudioMixer m;
    m.Start(1, a, 1.0f, false);
    m.Start(2, b, 0.5f, false);
    const auto out = MixFrames(m, 64);
    // 0.3 at full volume plus 0.2 at half volume is 0.4, the same on left and right.
    for (float s : out) ASSERT_FLOAT_EQ(s, 0.4f * AudioMixer::kHeadroom);
    EXPECT_EQ(m.meter().limited, 0u);
    // The meter counts samples, not frames: 64 frames on two channels are 128.
    EXPECT_EQ(m.meter().samples, 128u);
}

TEST(AudioMixer, OneClipAtItsPeakPassesTheLimiterUnbent) {
    // Clips are made to peak at 0.8: two of them at once still fit.
    const AudioClip loud = Constant(0.8f, 32);
    AudioMixer m;
    m.Start(1, loud, 1.0f, false);
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.8f * AudioMixer::kHeadroom);
    m.Start(2, loud, 1.0f, false);
    EXPECT_LE(MixFrames(m, 1)[0], AudioMixer::kCeiling);
    // Only the frame with two clips is bent, and it counts as two samples, left and right.
    EXPECT_EQ(m.meter().limited, 2u);
}

TEST(AudioMixer, LimiterIsSmoothAndMonotoneAboveTheKneeAndNeverReachesTheCeiling) {
    float previous = 0;
    for (float x = 0; x <= 40.0f; x += 0.01f) {
        const float y = AudioMixer::Limit(x);
        ASSERT_GE(y, previous) << x;
        ASSERT_LT(y, AudioMixer::kCeiling) << x;
        // The curve is odd: a negative input bends exactly like its positive twin.
        ASSERT_FLOAT_EQ(AudioMixer::Limit(-x), -y);
        previous = y;
    }
    const float k = AudioMixer::kLimiterKnee;
    // Up to the knee the limiter changes nothing, and just past it the slope is still close to 1:
    // 0.001 above the knee may be off by at most 0.00001. A corner at the knee would miss that.
    EXPECT_FLOAT_EQ(AudioMixer::Limit(k), k);
    EXPECT_NEAR(AudioMixer::Limit(k + 1e-3f), k + 1e-3f, 1e-5f);
}

// A bus level or the mute changes over a quarter of a second, never in one
// step: a jump in gain is heard as a click.
TEST(AudioMixer, BusLevelsAndTheMuteGlideInsteadOfJumping) {
    const AudioClip one = Constant(1.0f, AudioClip::kSampleRate);
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(AudioMixer&);
        AudioBus bus;
        float settlesAt;  // of the voice's level before the change
    };
    const Case cases[] = {
        {"backdrop ducked", [](AudioMixer& m) { m.SetBusVolume(AudioBus::Backdrop, 0.35f); }, AudioBus::Backdrop,
         0.35f},
        {"effects untouched by the backdrop", [](AudioMixer& m) { m.SetBusVolume(AudioBus::Backdrop, 0.35f); },
         AudioBus::Effects, 1.0f},
        {"muted", [](AudioMixer& m) { m.SetMuted(true); }, AudioBus::Backdrop, 0.0f},
        {"a level out of range is kept to 0", [](AudioMixer& m) { m.SetBusVolume(AudioBus::Effects, -3.0f); },
         AudioBus::Effects, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioMixer m;
        // At half volume one voice stays under the limiter's knee, so the steps measured below are
        // those of the gain alone.
        m.Start(1, one, 0.5f, true, c.bus);
        const float before = MixFrames(m, 1)[0];
        c.change(m);
        const auto out = MixFrames(m, AudioClip::kSampleRate / 2);
        // The gain may move by kGlidePerSecond / kSampleRate in one frame. Scaled by the level
        // heard before the change, that is the largest step allowed, with a little slack for
        // rounding.
        const float maxStep = before * AudioMixer::kGlidePerSecond / AudioClip::kSampleRate + 1e-6f;
        float last = before;
        // Steps of two read the left channel only; comparing left with right would hide a jump
        // between frames.
        for (std::size_t i = 0; i < out.size(); i += 2) {
            ASSERT_LE(std::abs(out[i] - last), maxStep) << "frame " << i / 2;
            last = out[i];
        }
        // Half a second was mixed. The level must have arrived after a quarter of it and still be
        // there at the end, so a glide that is too slow or overshoots fails.
        const std::size_t quarter = AudioClip::kSampleRate / 4;
        EXPECT_NEAR(out[2 * quarter], before * c.settlesAt, 1e-4f);
        EXPECT_NEAR(out.back(), before * c.settlesAt, 1e-4f);
    }
}

TEST(AudioMixer, UnmutingBringsTheSameVoicesBack) {
    const AudioClip one = Constant(0.5f, AudioClip::kSampleRate);
    AudioMixer m;
    m.Start(1, one, 1.0f, true);
    const float before = MixFrames(m, 1)[0];
    m.SetMuted(true);
    // The last sample is read, after the glide is over, and must be exactly 0. The muted voice
    // goes on playing, which is why unmuting needs no new Start.
    EXPECT_EQ(MixFrames(m, AudioClip::kSampleRate / 2).back(), 0.0f);
    EXPECT_TRUE(m.IsPlaying(1));
    m.SetMuted(false);
    EXPECT_FLOAT_EQ(MixFrames(m, AudioClip::kSampleRate / 2).back(), before);
}

TEST(AudioMixer, StartingAPlayingSourceRestartsItsVoiceFromTheFirstFrame) {
    const AudioClip ramp = Ramp(1000);
    AudioMixer m;
    m.Start(7, ramp, 1.0f, false);
    MixFrames(m, 300);
    EXPECT_EQ(m.Cursor(7), 300u);
    m.Start(7, ramp, 1.0f, false);
    // Start rewinds the cursor at once, before anything is mixed.
    EXPECT_EQ(m.Cursor(7), 0u);
    EXPECT_EQ(m.activeVoices(), 1);  // the same voice, not a second one
    const auto out = MixFrames(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    // Index 2 is the left sample of frame 1, which is 1 / 1000 in this ramp.
    EXPECT_FLOAT_EQ(out[2], 0.001f * AudioMixer::kHeadroom);
}

TEST(AudioMixer, AOneOffVoiceEndsWithItsClipAndALoopWraps) {
    const AudioClip ramp = Ramp(100);
    AudioMixer m;
    m.Start(1, ramp, 1.0f, false);
    m.Start(2, ramp, 1.0f, true);
    auto out = MixFrames(m, 150);
    EXPECT_FALSE(m.IsPlaying(1));
    // The one-off ran out at frame 100 and gave up its voice, so its cursor reads 0. The loop went
    // on from its start: 150 - 100 = 50.
    EXPECT_EQ(m.Cursor(1), 0u);
    EXPECT_TRUE(m.IsPlaying(2));
    EXPECT_EQ(m.Cursor(2), 50u);
    // Frame 120: only the loop sounds, at its frame 20.
    EXPECT_FLOAT_EQ(out[2 * 120], 0.2f * AudioMixer::kHeadroom);
    m.Stop(2);
    EXPECT_FALSE(m.IsPlaying(2));
    out = MixFrames(m, 4);
    for (float s : out) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixer, WhenEveryVoiceIsBusyTheOldestOneOffIsTakenBeforeAnyLoop) {
    const AudioClip clip = Constant(0.01f, 10000);
    AudioMixer m;
    m.Start(1, clip, 1.0f, true);  // oldest, but a loop
    // Ids 2 to kVoices fill the voices left beside the loop, so the next Start has to take one
    // over.
    for (AudioSourceId s = 2; s <= AudioMixer::kVoices; ++s) m.Start(s, clip, 1.0f, false);
    ASSERT_EQ(m.activeVoices(), AudioMixer::kVoices);
    m.Start(100, clip, 1.0f, false);
    EXPECT_TRUE(m.IsPlaying(100));
    EXPECT_TRUE(m.IsPlaying(1));
    // Source 2 is the oldest voice that does not loop, so it gives way; source 3, one younger,
    // stays.
    EXPECT_FALSE(m.IsPlaying(2));
    EXPECT_TRUE(m.IsPlaying(3));
    EXPECT_EQ(m.activeVoices(), AudioMixer::kVoices);
}

TEST(AudioMixer, AnEmptyClipStopsTheSourceAndVolumeIsKeptWithinZeroToOne) {
    const AudioClip clip = Constant(0.5f, 100);
    const AudioClip empty = Constant(0.0f, 0);
    AudioMixer m;
    m.Start(1, clip, 1.0f, false);
    // A clip with no frames still replaces what the source was playing, so the old clip does not
    // sound on.
    m.Start(1, empty, 1.0f, false);
    EXPECT_FALSE(m.IsPlaying(1));
    m.Start(2, clip, 3.0f, false);
    m.Start(3, clip, -2.0f, false);
    const auto out = MixFrames(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f * AudioMixer::kHeadroom);
}
