#include <gtest/gtest.h>

#include "crashes/BonusDisplay.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

  const Color gold = bonus->GetComponent<Text>()->color;
  BonusDisplay::Instance->ShowBonus(2250);
  BonusDisplay::Instance->ShowMotivation();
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

}  // namespace
}  // namespace ravelmoor::testing
