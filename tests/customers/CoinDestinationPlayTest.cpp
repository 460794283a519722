// The coin that flies from the desk to the score counter when the player
// takes a customer's cash: one coin and one sound per call, starting on
// screen right over the desk's money point as the camera sees it then.
#include <gtest/gtest.h>

#include "CustomerCafe.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "presentation/CoinCollector.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

TEST(CoinDestinationPlay, EachCallFliesItsOwnCoinFromOverTheMoneyPointWithASound) {
    CustomerCafe cafe(Served());
    GameManager& game = cafe.game();
    GameObject& coins = *game.cash2DParent;
    AudioSource& sound = *game.CoinMoveTo2DAudioSource;
    const std::size_t before = coins.childCount();
    const int soundsBefore = sound.playCount();

    // The camera has moved: the coin follows where it looks now.
    GameObject& camera = *cafe.world.scene().Find("Main Camera");
    camera.transform.SetPosition(camera.transform.position() + Vec3(2, 0, -1));
    const Vec3 screen = Camera::main(cafe.world)->WorldToScreenPoint(game.moneyCollectPosition->transform.position());

    game.CoinDestinationPlay();
    game.CoinDestinationPlay();
    ASSERT_EQ(coins.childCount(), before + 2);
    EXPECT_EQ(sound.playCount(), soundsBefore + 2);
    for (std::size_t i = before; i < before + 2; ++i) {
        GameObject& coin = *coins.GetChild(i);
        EXPECT_LT(glm::distance(coin.transform.position(), Vec3(screen.x, screen.y, 0)), 0.01f);
        EXPECT_EQ(coin.transform.localScale(), Vec3(1.0f));
        EXPECT_EQ(coin.GetComponent<CoinCollector>()->CoinInPanel.get(), &game.cashDestinationPos->transform);
    }
    cafe.world.RunFor(0.6);
    EXPECT_EQ(coins.childCount(), before) << "both flew and went";
    EXPECT_EQ(cafe.Errors(), "");
}
