/*
 * Runs the shipped environment screen as a player meets it. The first test goes in from the main
 * menu, steps through the catalogue with the Next button and returns with Back. The second fills
 * the labels with long texts and checks the layout at each of a set of screen sizes. Each test
 * owns a ShippedEngine working in a fresh folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "garage/EnviornmentPurchaseSystem.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ScreenLayoutChecks.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// The shipped environment screen, from the main menu's PLACES.
class EnvironmentsSceneTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("places"); }
  // The engine is a local of the test body, so it is already gone when the folder is deleted.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

// A TEST_F on a parameterised fixture runs once and has no parameter, so GetParam must not be
// called here.
TEST_F(EnvironmentsSceneTest, PlacesLeadsToTheScreenWithADisplayPerPlaceAndBackToTheMenu) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunFrame();
  game.Click("Canvas/MenuPanel/EnvironmentButton");
  // The click's scene change takes effect during this frame; the next one lets the new screen fill
  // its labels.
  game.RunFrame();
  ASSERT_EQ(game.Scene(), "Environments");
  game.RunFrame();
  const auto& screen = game.Get<EnviornmentPurchaseSystem>("EnvironmentScreen");
  const EnviornmentData& catalogue = *GameManager::instance->envData;
  // Must hold before the loop, which uses a place's id as an index into the displays.
  ASSERT_EQ(screen.enviornments.size(), catalogue.enviornments.size()) << "one display object per place";
  // Expects the screen to open on the first place and then follow catalogue order, with one Next
  // click per turn. The click after the last place has nothing left to compare.
  for (const Environments& place : catalogue.enviornments) {
    SCOPED_TRACE(place.enviornmentName);
    EXPECT_EQ(game.Get<Text>("Canvas/TopBar/EnvNameText").text, place.enviornmentName);
    int shown = 0;
    // Adds 1 for each active display, so exactly one may be showing.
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
  // The size is set before the frame runs, so the layout is worked out for it, and the draw list
  // below is built for the same size.
  game.GetEngine().GetInput().SetScreenSize(GetParam().width, GetParam().height);
  game.RunFrame();
  game.Get<EnviornmentPurchaseSystem>("EnvironmentScreen").CancelInvoke();  // the labels keep what is written
  std::string longest;
  // Length is counted in bytes, and the first name wins a tie.
  for (const Environments& entry : GameManager::instance->envData->enviornments) {
    if (entry.enviornmentName.size() > longest.size()) longest = entry.enviornmentName;
  }
  game.Get<Text>("Canvas/TopBar/EnvNameText").text = longest;
  game.Get<Text>("Canvas/TopBar/BankText").text = "8888888";
  game.Get<Text>("Canvas/PricePanel/EnvPriceText").text = "Purchased";

  const UiDrawList& drawn = game.GetEngine().GetUi().BuildDrawList(GetParam().width, GetParam().height);
  // The helper's result must exceed 40, so the check cannot pass merely because little or nothing
  // was drawn.
  EXPECT_GT(ExpectEveryGlyphInsideItsBox(drawn, GetParam()), 40);

  // The labels are compared separately from the controls because they sit inside TopBar and would
  // overlap it by design.
  const char* boxes[] = {"Canvas/TopBar/EnvNameText", "Canvas/TopBar/BankText", "Canvas/TopBar/BankCaption"};
  const char* controls[] = {"Canvas/PricePanel", "Canvas/BackButton",   "Canvas/PreviousButton",
                            "Canvas/NextButton", "Canvas/SelectButton", "Canvas/TopBar"};
  const auto find = [&game](const std::string& path) -> GameObject& { return game.Find(path); };
  ExpectApart(boxes, find);
  ExpectApart(controls, find);
}

// Applies to the TEST_P alone, giving one run for each screen size.
INSTANTIATE_TEST_SUITE_P(Screens, EnvironmentsSceneTest, ScreensOfEveryShape());

}  // namespace
}  // namespace ravelmoor::testing
