#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "garage/EnviornmentPurchaseSystem.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

struct ScreenSize {
  int width;
  int height;
};

void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top();
}

// The shipped environment screen, from the main menu's PLACES.
class EnvironmentsSceneTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("places"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(EnvironmentsSceneTest, PlacesLeadsToTheScreenWithADisplayPerPlaceAndBackToTheMenu) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunFrame();
  game.Click("Canvas/MenuPanel/EnvironmentButton");
  game.RunFrame();
  ASSERT_EQ(game.Scene(), "Environments");
  game.RunFrame();
  const auto& screen = game.Get<EnviornmentPurchaseSystem>("EnvironmentScreen");
  const EnviornmentData& catalogue = *GameManager::instance->envData;
  ASSERT_EQ(screen.enviornments.size(), catalogue.enviornments.size()) << "one display object per place";
  for (const Environments& place : catalogue.enviornments) {
    SCOPED_TRACE(place.enviornmentName);
    EXPECT_EQ(game.Get<Text>("Canvas/TopBar/EnvNameText").text, place.enviornmentName);
    int shown = 0;
    for (const Ref<GameObject>& display : screen.enviornments) shown += display->IsActiveSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(screen.enviornments[static_cast<std::size_t>(place.id)]->IsActiveSelf());
    game.Click("Canvas/NextButton");
    game.RunFrame();
  }
  for (const std::string& problem : game.problems) {
    EXPECT_NE(problem.find("no picture of"), std::string::npos) << "only the places without a scene yet: " << problem;
  }
  game.Click("Canvas/BackButton");
  game.RunSeconds(0.8);
  EXPECT_EQ(game.Scene(), "MainMenu");
}

// The widest texts the screen can meet: the longest name of the catalogue, a rich bank.
TEST_P(EnvironmentsSceneTest, EveryLabelFitsItsBoxAndNoControlCoversAnother) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("Environments"));
  game.GetEngine().GetInput().SetScreenSize(GetParam().width, GetParam().height);
  game.RunFrame();
  game.Get<EnviornmentPurchaseSystem>("EnvironmentScreen").CancelInvoke();  // the labels keep what is written
  std::string longest;
  for (const Environments& entry : GameManager::instance->envData->enviornments) {
    if (entry.enviornmentName.size() > longest.size()) longest = entry.enviornmentName;
  }
  game.Get<Text>("Canvas/TopBar/EnvNameText").text = longest;
  game.Get<Text>("Canvas/TopBar/BankText").text = "8888888";
  game.Get<Text>("Canvas/PricePanel/EnvPriceText").text = "Purchased";

  const UiDrawList& drawn = game.GetEngine().GetUi().BuildDrawList(GetParam().width, GetParam().height);
  const float tolerance = 1;
  int glyphs = 0;
  std::vector<UiRect> topBarGlyphs;
  for (const UiQuad& quad : drawn.Quads()) {
    if (quad.kind != UiQuad::Kind::Glyph || !quad.source) continue;
    const UiRect box = quad.source->GetComponent<RectTransform>()->ScreenRect();
    const UiRect glyph = quad.Bounds();
    ++glyphs;
    EXPECT_TRUE(glyph.x >= box.x - tolerance && glyph.Right() <= box.Right() + tolerance &&
                glyph.y >= box.y - tolerance && glyph.Top() <= box.Top() + tolerance)
        << quad.source->Path() << " \"" << quad.source->GetComponent<Text>()->text << "\" spills out of its box: glyph "
        << glyph.x << ".." << glyph.Right() << " x " << glyph.y << ".." << glyph.Top() << " in " << box.x << ".."
        << box.Right() << " x " << box.y << ".." << box.Top();
    EXPECT_TRUE(glyph.x >= 0 && glyph.Right() <= GetParam().width && glyph.y >= 0 && glyph.Top() <= GetParam().height)
        << quad.source->Path() << " is cut by the screen's edge";
  }
  EXPECT_GT(glyphs, 40);

  const char* boxes[] = {"Canvas/TopBar/EnvNameText", "Canvas/TopBar/BankText", "Canvas/TopBar/BankCaption"};
  const char* controls[] = {"Canvas/PricePanel", "Canvas/BackButton",   "Canvas/PreviousButton",
                            "Canvas/NextButton", "Canvas/SelectButton", "Canvas/TopBar"};
  const auto checkApart = [&game](std::span<const char* const> list) {
    for (const char* a : list) {
      for (const char* b : list) {
        if (a < b) {
          EXPECT_FALSE(Overlap(game.Find(a).GetComponent<RectTransform>()->ScreenRect(),
                               game.Find(b).GetComponent<RectTransform>()->ScreenRect()))
              << a << " and " << b;
        }
      }
    }
  };
  checkApart(boxes);
  checkApart(controls);
}

INSTANTIATE_TEST_SUITE_P(Screens, EnvironmentsSceneTest,
                         ::testing::Values(ScreenSize{1640, 740}, ScreenSize{1230, 555}, ScreenSize{820, 370},
                                           ScreenSize{1920, 1080}, ScreenSize{1280, 800}, ScreenSize{2400, 1080},
                                           ScreenSize{1024, 768}, ScreenSize{1280, 1024}));

}  // namespace
}  // namespace ravelmoor::testing
