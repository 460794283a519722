// The floor money: a piece the player walks into is knocked up, flies to the
// player, shrinks away and turns into a screen coin worth 25 on the score.
#include <gtest/gtest.h>

#include "TutorialStage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "state/SaveKeys.h"
#include "presentation/CoinCollector.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::TutorialStage;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A game after its ground-cash prompt, the player free to walk.
struct Walked : TutorialStage {
    explicit Walked(const Save& saved = {}) : TutorialStage(saved) { world().RunFor(6.5); }
    GameObject& Piece(int i) { return At("GroundCash/Money" + std::to_string(i)); }
    bool Taken(int i) { return !Piece(i).GetComponent<BoxCollider>()->enabled(); }
    int Coins() { return static_cast<int>(At("Interface/Coins").childCount()); }
};

}  // namespace

TEST(TutorialCashEffects, APieceRisesFliesToThePlayerShrinksAndPays25) {
    Walked stage;
    GameObject& piece = stage.Piece(0);
    ASSERT_EQ(stage.Key(keys::Score), 0);
    stage.PutPlayerAt(Vec3(10, 0, 0));
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Taken(0); }, 0.5));
    // The knock comes from the unit step towards the player taken as a point,
    // which lies by the world's origin: this piece, 10 units east of it, is
    // pushed on east.
    EXPECT_GT(piece.GetComponent<Rigidbody>()->velocity().x, 1.0f);
    stage.PutPlayerAt(Vec3(10, 0, -3));  // the player walks on

    stage.world().RunFor(0.25 - 2 * kFrame);
    EXPECT_GT(piece.transform.position().y, 3.0f) << "knocked up towards the player's height + 5";
    EXPECT_FALSE(piece.GetComponent<Rigidbody>()->freezePositionY) << "still under the knock";
    stage.world().RunFor(3 * kFrame);
    const Rigidbody& body = *piece.GetComponent<Rigidbody>();
    EXPECT_TRUE(body.freezePositionX && body.freezePositionY && body.freezePositionZ && body.freezeRotationX &&
                body.freezeRotationY && body.freezeRotationZ);

    stage.world().RunFor(0.4 - 3 * kFrame);
    EXPECT_EQ(stage.Key(keys::Score), 0) << "paid only when it has shrunk away";
    EXPECT_EQ(stage.Coins(), 0);
    stage.world().RunFor(3 * kFrame);
    EXPECT_EQ(stage.Key(keys::Score), 25);
    EXPECT_EQ(stage.Text("Interface/Score"), "25");
    ASSERT_EQ(stage.Coins(), 1);
    GameObject& coin = *stage.At("Interface/Coins").GetChild(0);
    EXPECT_EQ(coin.GetComponent<CoinCollector>()->CoinInPanel.get(), &stage.At("Interface/Counter").transform);
    EXPECT_EQ(coin.transform.position().z, 0.0f) << "placed at a screen point";
    EXPECT_EQ(piece.transform.localScale(), Vec3(0.0f));
    EXPECT_TRUE(piece.activeSelf()) << "the piece stays, shrunk away";
    EXPECT_FALSE(body.enabled()) << "its body is no longer stepped";

    stage.world().RunFor(0.6);
    EXPECT_EQ(piece.transform.position(), Vec3(10, 0, -3)) << "without its body it still ends its flight";
    EXPECT_EQ(stage.Coins(), 0) << "the coin has reached the counter";
    stage.PutPlayerAt(piece.transform.position());
    stage.world().RunFor(1.0);
    EXPECT_EQ(stage.Key(keys::Score), 25) << "a piece is taken once";
}

// Two pieces that finish in the same frame take the score from 475 past 500
// to 525 at once; the tutorial pad must come up all the same.
TEST(TutorialCashEffects, TwoPiecesAtOnceStepPast500AndThePadStillComes) {
    Walked stage;
    stage.SetKey(keys::Score, 475);
    stage.Piece(2).transform.SetPosition(stage.Piece(1).transform.position() + Vec3(0, 0, 0.3f));
    stage.world().RunFrames(2);
    stage.PutPlayerAt(stage.Piece(1).transform.position() + Vec3(0, 0, 0.15f));
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Taken(1); }, 0.5));
    EXPECT_TRUE(stage.Taken(2)) << "touched in the same physics step";
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Key(keys::Score) != 475; }, 1.0));
    EXPECT_EQ(stage.Key(keys::Score), 525);
    EXPECT_EQ(stage.Coins(), 2);
    stage.world().RunFor(3.0);
    EXPECT_TRUE(stage.Shown("Pads/TutorialPad"));
}

TEST(TutorialCashEffects, FloorMoneyTouchedAfterTheFirstStageDoesNothing) {
    Walked stage({{keys::Tutorial, 1}, {keys::Score, 40}});
    // The next start hides it; within this run it may still lie there.
    stage.At("GroundCash").SetActive(true);
    stage.world().RunFrames(1);
    stage.PutPlayerAt(Vec3(10, 0, 0));
    stage.world().RunFor(1.0);
    EXPECT_FALSE(stage.Taken(0));
    EXPECT_EQ(stage.Key(keys::Score), 40);
    EXPECT_EQ(stage.Coins(), 0);
}
