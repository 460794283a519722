/*
 * Checks AudioSource on the silent NullAudioOutput that a World has by default, so sounds are
 * timed without a device. Tests make speakers, call Play or Stop, move the world on by frames or
 * seconds, then compare what the source reports with what the output counted under the source's
 * id. Playing time is game time, so it stands still when the world does.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"

using namespace lc;

namespace {

struct Headless : ::testing::Test {
    World world;
    // The cast is unchecked and holds only while the null output is the default, which the first
    // test confirms. It must stay below world, which owns the service.
    NullAudioOutput& out = static_cast<NullAudioOutput&>(world.services().Get<AudioOutput>());

    // Without a parent the source is active at once. Pass an inactive parent to set fields before
    // it first becomes active.
    AudioSource& Source(const std::string& clip, GameObject* parent = nullptr) {
        GameObject& o = world.scene().CreateObject("Speaker", parent);
        auto& s = o.AddComponent<AudioSource>();
        s.clip.name = clip;
        return s;
    }
};

// The lookup is used without a null check, so the name must be one the bank knows.
double LengthOf(const char* clip) { return ClipBank::Shared().Find(clip)->length(); }

}  // namespace

TEST_F(Headless, DefaultOutputIsTheNullOutput) {
    EXPECT_NE(dynamic_cast<NullAudioOutput*>(&world.services().Get<AudioOutput>()), nullptr);
}

TEST_F(Headless, PlayRestartsFromTheBeginningEvenWhilePlaying) {
    AudioSource& s = Source("chime");
    s.Play();
    world.RunFrames(12);
    EXPECT_TRUE(s.isPlaying());
    // Twelve frames at 60 a second are 0.2 s.
    EXPECT_NEAR(s.playbackPosition(), 0.2, 1e-6);
    s.Play();
    EXPECT_EQ(s.playCount(), 2);
    EXPECT_EQ(out.playCount(s.id()), 2);
    EXPECT_EQ(s.playbackPosition(), 0.0);
    // The restarted sound lasts its full length again from here.
    world.RunFor(LengthOf("chime") - 0.05);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(Headless, ASoundPlaysForItsClipLengthInGameTime) {
    AudioSource& s = Source("purchase");
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // Rounded down to whole frames: a clip of 0.51 s would give 30 frames, still inside the sound
    // at 0.5 s, and one more frame passes its end.
    const int frames = static_cast<int>(LengthOf("purchase") * 60.0);
    world.RunFrames(frames);
    EXPECT_TRUE(s.isPlaying());
    world.RunFrames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playbackPosition(), 0.0);
    // Game time, not real time: a paused game holds the sound where it is.
    s.Play();
    world.clock().timeScale = 0;
    // At time scale 0 these five seconds add no game time, so the sound cannot run out.
    world.RunFor(5);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(Headless, ALoopPlaysUntilStopped) {
    AudioSource& s = Source("step");
    s.loop = true;
    s.Play();
    world.RunFor(3);
    EXPECT_TRUE(s.isPlaying());
    // A loop reports its place within the clip, not the time since Play.
    EXPECT_LT(s.playbackPosition(), LengthOf("step"));
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    // Going round again is not a new play.
    EXPECT_EQ(s.playCount(), 1);
}

TEST_F(Headless, PlayOnAwakePlaysOnceEachTimeTheSourceBecomesActive) {
    GameObject& holder = world.scene().CreateObject("Holder");
    holder.SetActive(false);
    AudioSource& s = Source("pop", &holder);
    s.playOnAwake = true;
    // The inactive holder keeps the source asleep, so the flag set just above is still in time for
    // the first waking.
    EXPECT_EQ(s.playCount(), 0);
    holder.SetActive(true);
    world.RunFrames(3);
    // One play from waking; the frames that followed did not add another.
    EXPECT_EQ(s.playCount(), 1);
    EXPECT_EQ(out.playCount(s.id()), 1);
    // Hiding the parent is enough to stop the sound, and showing it again plays anew instead of
    // resuming.
    holder.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    holder.SetActive(true);
    EXPECT_EQ(s.playCount(), 2);
}

TEST_F(Headless, WithoutPlayOnAwakeNothingPlaysByItself) {
    AudioSource& s = Source("pop");
    world.RunFrames(3);
    EXPECT_EQ(s.playCount(), 0);
    EXPECT_EQ(out.totalPlayCount(), 0);
}

TEST_F(Headless, AnInstanceOfATemplatePlaysOnItsOwn) {
    GameObject& prefab = world.scene().CreateTemplate("Coin");
    auto& original = prefab.AddComponent<AudioSource>();
    original.clip.name = "coin";
    original.volume = 0.4f;
    original.playOnAwake = true;
    EXPECT_EQ(original.playCount(), 0);  // a template is never active

    GameObject& copy = world.scene().Instantiate(prefab);
    auto* s = copy.GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip.name, "coin");
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    // The copy has its own id, which keeps its plays apart from the template's in the output.
    EXPECT_NE(s->id(), original.id());
    // The copy woke inside Instantiate: it has played before any frame was run.
    EXPECT_EQ(s->playCount(), 1);
    EXPECT_EQ(original.playCount(), 0);
    EXPECT_EQ(out.playCount(original.id()), 0);
    // Play on something that is not active is ignored and not counted.
    original.Play();
    EXPECT_EQ(original.playCount(), 0);
}

TEST_F(Headless, AnInactiveOrDisabledSourceStaysSilent) {
    AudioSource& s = Source("click");
    s.loop = true;
    s.Play();
    // Disabling ends even a loop, and the Play that follows leaves the count at 1.
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_EQ(s.playCount(), 1);
    // Enabled again so that the next check depends on the inactive object alone.
    s.SetEnabled(true);
    s.gameObject().SetActive(false);
    s.Play();
    EXPECT_EQ(s.playCount(), 1);
    EXPECT_EQ(out.totalPlayCount(), 1);
}

TEST_F(Headless, ADestroyedSourceIsForgottenByTheOutput) {
    AudioSource& s = Source("door");
    s.loop = true;
    s.Play();
    // The id is copied out because the source must not be read once its object is destroyed.
    const AudioSourceId id = s.id();
    world.scene().Destroy(s.gameObject());
    world.RunFrames(1);
    EXPECT_FALSE(out.IsPlaying(id, world.clock().time));
    // The output drops the count kept for this id but not the total, which still holds the one
    // play.
    EXPECT_EQ(out.playCount(id), 0);
    EXPECT_EQ(out.totalPlayCount(), 1);
}

TEST_F(Headless, EachSourceIsCountedOnItsOwn) {
    AudioSource& a = Source("coin");
    AudioSource& b = Source("coin");
    a.Play();
    a.Play();
    b.Play();
    EXPECT_EQ(out.playCount(a.id()), 2);
    EXPECT_EQ(out.playCount(b.id()), 1);
    EXPECT_EQ(out.totalPlayCount(), 3);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
}

TEST_F(Headless, AClipNameFromCodeThatTheBankLacksPlaysSilenceAndSaysSoOnce) {
    // Echo is turned off for the error this test provokes; the line is still recorded and read
    // below.
    world.services().Get<LogService>().SetEcho(false);
    AudioSource& s = Source("kaching");
    s.Play();
    s.Play();
    // Both plays count although neither sounds, while the log below gets a single line for the
    // two.
    EXPECT_EQ(s.playCount(), 2);
    EXPECT_FALSE(s.isPlaying());
    const auto& lines = world.services().Get<LogService>().lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "error: AudioSource on \"Speaker\": no clip named \"kaching\" (known: " +
                  ClipBank::Shared().NameList() + "), playing silence");
}

// An empty name is a legal silent source, unlike an unknown one: the play is counted and nothing
// is logged.
TEST_F(Headless, ASourceWithoutAClipCountsItsPlaysInSilence) {
    AudioSource& s = Source("");
    s.Play();
    EXPECT_EQ(s.playCount(), 1);
    EXPECT_EQ(out.playCount(s.id()), 1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(world.services().Get<LogService>().lines().empty());
}

TEST(AudioSourceWorlds, TwoWorldsKeepTheirOwnTime) {
    World a;
    World b;
    auto& sa = a.scene().CreateObject("A").AddComponent<AudioSource>();
    auto& sb = b.scene().CreateObject("B").AddComponent<AudioSource>();
    sa.clip.name = sb.clip.name = "chime";
    sa.Play();
    sb.Play();
    // Only this world runs, for longer than the chime lasts. The other world's clock has not
    // moved, so its sound is still at the start.
    a.RunFor(2);
    EXPECT_FALSE(sa.isPlaying());
    EXPECT_TRUE(sb.isPlaying());
    // Ids differ even between sources of separate worlds.
    EXPECT_NE(sa.id(), sb.id());
}

TEST_F(Headless, ABackdropSourcePlaysOnTheBackdropBusAndOthersOnTheEffects) {
    AudioSource& music = Source("music");
    // Set before Play, as the bus is looked up in the output once the source has played.
    music.backdrop = true;
    AudioSource& coin = Source("coin");
    music.Play();
    coin.Play();
    EXPECT_EQ(out.busOf(music.id()), AudioBus::Backdrop);
    EXPECT_EQ(out.busOf(coin.id()), AudioBus::Effects);
    // A template's copy keeps the flag.
    EXPECT_TRUE(world.scene().Instantiate(music.gameObject()).GetComponent<AudioSource>()->backdrop);
}
