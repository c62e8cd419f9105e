/*
 * Follows the run scene's two pop-ups, the bonus amount and the motivation quote, from
 * BonusDisplay's calls to what the canvas draws. One test checks that both start inactive, appear
 * and switch off again; the other compares the bonus's drawn quads with the score panel frame by
 * frame. Each runs a frame before it uses BonusDisplay, then lets the scene's clock move the
 * labels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "crashes/BonusDisplay.h"
#include "platform/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ShippedGameScene.h"

namespace ravelmoor::testing {
namespace {

using RunScreenPopUpsTest = ShippedGameScene;

TEST_F(RunScreenPopUpsTest, TheShippedLabelsStartHiddenAndPopUpWithTheirDesignedColours) {
  RunFrame();
  GameObject* bonus = GetWorld().Find("Canvas/BonusPrice");
  GameObject* quote = GetWorld().Find("Canvas/MotivationText");
  ASSERT_TRUE(bonus && quote);
  ASSERT_TRUE(bonus->GetComponent<RectTransform>() && bonus->GetComponent<Text>());
  ASSERT_TRUE(quote->GetComponent<RectTransform>() && quote->GetComponent<Text>());
  EXPECT_FALSE(bonus->IsActiveSelf());
  EXPECT_FALSE(quote->IsActiveSelf());

  // Read before the pop-up starts, because the fade works on this same Text's colour.
  const Color gold = bonus->GetComponent<Text>()->color;
  BonusDisplay::Instance->ShowBonus(2250);
  BonusDisplay::Instance->ShowMotivation();
  // Long enough for the fade to have begun, short enough that both labels are still up; the 2
  // seconds further down outlast them.
  RunSeconds(0.2);
  EXPECT_TRUE(bonus->IsActiveInHierarchy()) << "the canvas shows its pop-ups";
  EXPECT_EQ(bonus->GetComponent<Text>()->text, "+2250");
  const Color shown = bonus->GetComponent<Text>()->color;
  EXPECT_EQ(shown.r, gold.r);
  EXPECT_EQ(shown.g, gold.g);
  EXPECT_LT(shown.a, 1.0f);
  EXPECT_GT(bonus->GetComponent<RectTransform>()->anchoredPosition.y, -75.0f);
  EXPECT_TRUE(quote->IsActiveInHierarchy());
  EXPECT_FALSE(quote->GetComponent<Text>()->text.empty());
  RunSeconds(2);
  EXPECT_FALSE(bonus->IsActiveSelf());
  EXPECT_FALSE(quote->IsActiveSelf());
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// The bonus rises to just under the HUD's cash panel: faded as it is by then, over the panel it
// would read as if drawn behind it.
TEST_F(RunScreenPopUpsTest, TheBonusRisesToJustUnderTheHudsCashPanel) {
  RunFrame();
  BonusDisplay::Instance->ShowBonus(1250);
  const GameObject* panel = GetWorld().Find("Canvas/HUD/ScoreDisplayer");
  const GameObject* bonus = GetWorld().Find("Canvas/BonusPrice");
  ASSERT_TRUE(panel && bonus);
  // Zero doubles as not drawn: a missing panel fails the check above 0, a missing bonus the one
  // above 400.
  float highest = 0, panelBottom = 0;
  // The cap of 100 frames keeps a pop-up that never switches off from hanging the test.
  for (int frame = 0; frame < 100 && bonus->IsActiveSelf(); ++frame) {
    RunFrame();
    for (const UiQuad& quad : GetEngine().GetUi().BuildDrawList(1640, 740).Quads()) {
      if (quad.source == panel) panelBottom = quad.Bounds().y;
      if (quad.source == bonus) highest = std::max(highest, quad.Bounds().Top());
    }
  }
  ASSERT_GT(panelBottom, 0);
  EXPECT_LE(highest, panelBottom) << "the bonus's glyphs reach up to " << highest << ", the panel starts at "
                                  << panelBottom;
  // Screen y grows upwards, and 400 lies above 370, the middle of the 740 drawn.
  EXPECT_GT(highest, 400) << "it still rises from low in the frame to the upper half";
}

}  // namespace
}  // namespace ravelmoor::testing
