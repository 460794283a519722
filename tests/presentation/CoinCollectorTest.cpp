/*
 * Checks the flight of a collected coin to the score counter: its straight path, its length in
 * real time, its fixed destination and its removal at the end. `CoinRun` creates the coin from a
 * template and the tests follow it frame by frame.
 */
#include <gtest/gtest.h>

#include "platform/loop/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "presentation/CoinCollector.h"

using namespace lc;

namespace {

const char* kScene = R"({
  "objects": [
    {"name": "Canvas", "children": [
      {"name": "ScoreCounter", "position": [500, 900, 0]},
      {"name": "Coins"}]}],
  "templates": [
    {"name": "Coin", "components": [{"type": "CoinCollector"}]}]
})";

struct CoinRun {
    World world;
    GameObject* counter;
    GameObject* coin;
    CoinRun() {
        LoadSceneText(world, kScene, "coins.json");
        counter = world.scene().Find("Canvas/ScoreCounter");
        coin = &world.scene().Instantiate(*world.scene().FindTemplate("Coin"), Vec3(100, 100, 0), kIdentity,
                                          world.scene().Find("Canvas/Coins"));
        // Must be set before the first frame, because the flight starts there and takes its
        // destination then.
        coin->GetComponent<CoinCollector>()->CoinInPanel.Reset(&counter->transform);
    }
};

}  // namespace

TEST(CoinCollector, FliesLinearlyInHalfASecondOfRealTimeThenRemovesItself) {
    // A stopped or tripled game clock must not change the flight.
    for (float timeScale : {1.0f, 0.0f, 3.0f}) {
        CoinRun run;
        run.world.clock().timeScale = timeScale;
        // The coin destroys itself, so the test holds a `Ref`, which turns false then; the raw
        // pointer would dangle.
        Ref<GameObject> coin(run.coin);
        run.world.RunFrames(1);                  // Start: the flight begins
        run.world.RunFrames(15);                 // 0.25 s later: half way, linear
        ASSERT_TRUE(coin);
        EXPECT_NEAR(coin->transform.position().x, 300, 0.5f) << "timeScale " << timeScale;
        EXPECT_NEAR(coin->transform.position().y, 500, 0.5f);
        run.world.RunFrames(15);
        EXPECT_FALSE(coin) << "gone once the flight ends";
    }
}

TEST(CoinCollector, FliesToWhereTheCounterWasWhenTheFlightBegan) {
    CoinRun run;
    Ref<GameObject> coin(run.coin);
    run.world.RunFrames(1);
    run.counter->transform.SetPosition(Vec3(0, 0, 0));
    // One frame short of the end, while the coin still exists, at about (487, 873). Heading for
    // the moved counter, it would be close to the origin.
    run.world.RunFrames(29);
    ASSERT_TRUE(coin);
    // 29 of the 30 frames of the flight, still heading for the old spot.
    EXPECT_NEAR(coin->transform.position().x, 100 + 400 * 29 / 30.0f, 0.5f);
    EXPECT_NEAR(coin->transform.position().y, 100 + 800 * 29 / 30.0f, 0.5f);
}
