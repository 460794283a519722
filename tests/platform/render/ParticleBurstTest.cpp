/*
 * Follows a burst through World frames for its playing state and removal, and asks SparkAt
 * directly for its sparks. The sparks test runs no frames, because SparkAt takes the age as an
 * argument.
 */
#include <gtest/gtest.h>

#include "platform/loop/World.h"
#include "platform/render/ParticleBurst.h"

using namespace lc;

namespace {

TEST(ParticleBurst, PlaysOnceEachTimeItsObjectAppears) {
    World w;
    GameObject& templ = w.scene().CreateTemplate("Puff");
    auto& t = templ.AddComponent<ParticleBurst>();
    t.duration = 0.5f;
    EXPECT_FALSE(t.isPlaying());  // a template never plays
    GameObject& puff = w.scene().Instantiate(templ, Vec3(0, 1.5f, 0), kIdentity);
    const auto& burst = *puff.GetComponent<ParticleBurst>();
    w.RunFrames(1);
    EXPECT_TRUE(burst.isPlaying());
    // One frame has already run, so this passes the 0.5 s duration.
    w.RunFor(0.5);
    EXPECT_FALSE(burst.isPlaying());
    // No frame runs between the two calls, so switching the object back on must itself restart the
    // finished burst.
    puff.SetActive(false);
    puff.SetActive(true);
    w.RunFrames(1);
    EXPECT_TRUE(burst.isPlaying());
}

TEST(ParticleBurst, SparksRiseSpreadAndFade) {
    World w;
    auto& b = w.scene().CreateObject("Puff").AddComponent<ParticleBurst>();
    const auto start = b.SparkAt(3, 0.0f);
    EXPECT_EQ(start.offset, Vec3(0.0f));
    EXPECT_FLOAT_EQ(start.alpha, 1.0f);
    const auto a = b.SparkAt(3, 0.2f), c = b.SparkAt(4, 0.2f);
    EXPECT_GT(a.offset.y, 0.0f);
    EXPECT_NE(a.offset, c.offset);
    EXPECT_EQ(b.SparkAt(3, 0.2f).offset, a.offset);  // the same every time
    EXPECT_FLOAT_EQ(b.SparkAt(3, b.duration).alpha, 0.0f);
}

TEST(ParticleBurst, RemovesItsObjectWhenAskedTo) {
    World w;
    GameObject& o = w.scene().CreateObject("Puff");
    auto& b = o.AddComponent<ParticleBurst>();
    b.duration = 0.25f;
    b.destroyWhenDone = true;
    // Taken before the run, since o and b dangle once the object is destroyed.
    const ObjectHandle h = o.handle();
    w.RunFor(0.2);
    EXPECT_TRUE(w.scene().IsAlive(h));
    // 0.2 + 0.1 = 0.3 s, past the 0.25 s duration.
    w.RunFor(0.1);
    EXPECT_FALSE(w.scene().IsAlive(h));
}

}  // namespace
