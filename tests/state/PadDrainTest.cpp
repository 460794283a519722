// What a pad shows of its drain: the label and the ring round the plus both
// follow what is still owed, as the drain step and the offers tell the pad.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "player/EconomyCafe.h"
#include "player/PadProgressRing.h"
#include "state/ComputerPrice.h"
#include "state/PadDrain.h"

using namespace lc;
using namespace lc::test;
using namespace lc::keys;

TEST(PadDrain, TheLabelAndTheRingFollowWhatIsOwedNotWhatTheLabelSays) {
    EconomyCafe cafe({{Score, 15}});
    GameObject& pad = cafe.At("Pads/ComputerPad0");
    pad.SetActive(true);
    GameObject& ring = cafe.world.scene().CreateObject("Progress", &pad);
    Image& fill = ring.AddComponent<Image>();
    ring.AddComponent<PadProgressRing>();
    cafe.world.RunFor(0.05);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.0f) << "nothing paid on the 500 pad";

    // A purchase left at 300 comes on offer again.
    int owed = 300;
    ComputerPrice::ShowOwedOn(&pad, owed);
    cafe.world.RunFor(0.05);
    EXPECT_EQ(cafe.Label("Pads/ComputerPad0/Price"), "300");
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.4f);

    // 10, then the last 5 of the score.
    DrainPad(cafe.gm(), &pad, owed, ComputerBuyPrice);
    DrainPad(cafe.gm(), &pad, owed, ComputerBuyPrice);
    EXPECT_EQ(owed, 285);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 285);
    EXPECT_EQ(cafe.Label("Pads/ComputerPad0/Price"), "285");
    cafe.world.RunFor(0.05);
    EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f - 285.0f / 500.0f);

    // The label is what the player reads; the ring keeps to the price.
    cafe.At("Pads/ComputerPad0/Price").GetComponent<TextLabel>()->SetText("");
    cafe.world.RunFor(0.05);
    EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f - 285.0f / 500.0f);
}
