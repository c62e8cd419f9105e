/*
 * Walks the shipped main menu from its first dialog to the settings, once for each screen shape,
 * and checks the layout at every stop. Each stop names its panel and controls and hands them to
 * ExpectReadable, which builds the draw list at the tested size and looks at glyphs, overlaps and
 * the panel's edges. The order is fixed, since agreeing to the consent dialog uncovers the privacy
 * notice and accepting that uncovers the menu. All stops share one running game, whose logged
 * problems are checked at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ScreenLayoutChecks.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// The menu's screens as a fresh install meets them, on screens of every shape: the consent
// dialog over the privacy notice, the menu, and its settings. Every text lies in its box and on
// the screen, and no control covers another.
class MenuLayoutTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("menu-layout"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Its texts and controls, and the panel they sit on whole on the screen.
  void ExpectReadable(ShippedEngine& game, const std::string& panel, std::span<const char* const> controls) {
    const UiDrawList& drawn = game.GetEngine().GetUi().BuildDrawList(GetParam().width, GetParam().height);
    // The count of glyphs must pass 20, so a screen that drew nothing cannot pass for a readable
    // one.
    EXPECT_GT(ExpectEveryGlyphInsideItsBox(drawn, GetParam()), 20);
    ExpectApart(controls, [&game](const std::string& path) -> GameObject& { return game.Find(path); });
    const UiRect rect = game.Find(panel).GetComponent<RectTransform>()->ScreenRect();
    // A panel that ends exactly at an edge still passes; only one reaching beyond it fails.
    EXPECT_TRUE(rect.x >= 0 && rect.Right() <= GetParam().width && rect.y >= 0 && rect.Top() <= GetParam().height)
        << panel << " is cut by the screen's edge: " << rect.x << ".." << rect.Right() << " x " << rect.y << ".."
        << rect.Top();
  }

  std::filesystem::path folder_;
};

TEST_P(MenuLayoutTest, EveryScreenOfTheMenuIsReadableAndItsControlsApart) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunSeconds(1.5);
  {
    SCOPED_TRACE("the consent dialog");
    const char* controls[] = {"Canvas/ConsentDialog/Dialog/Panel/ConsentDeclineButton",
                              "Canvas/ConsentDialog/Dialog/Panel/ConsentAgreeButton"};
    ExpectReadable(game, "Canvas/ConsentDialog/Dialog/Panel", controls);
  }
  // An assertion, because if the press does not land the dialog stays up and the later stops would
  // measure the wrong screen.
  ASSERT_EQ(game.GetEngine().GetUi().PressButton("ConsentAgreeButton"), UiSystem::PressResult::Pressed);
  game.RunFrame();
  {
    SCOPED_TRACE("the privacy notice");
    const char* controls[] = {"Canvas/PrivacyPolicyScreen/Panel/VisitPolicyButton",
                              "Canvas/PrivacyPolicyScreen/Panel/AcceptButton"};
    ExpectReadable(game, "Canvas/PrivacyPolicyScreen/Panel", controls);
  }
  ASSERT_EQ(game.GetEngine().GetUi().PressButton("AcceptButton"), UiSystem::PressResult::Pressed);
  game.RunFrame();
  {
    SCOPED_TRACE("the menu");
    // The last three controls lie outside the menu panel. They are still checked for overlap with
    // the panel's buttons, while the edge check covers the panel alone.
    const char* controls[] = {"Canvas/MenuPanel/PlayButton",
                              "Canvas/MenuPanel/GarageButton",
                              "Canvas/MenuPanel/EnvironmentButton",
                              "Canvas/MenuPanel/SettingsButton",
                              "Canvas/MenuPanel/ProfileButton",
                              "Canvas/MenuPanel/QuitButton",
                              "Canvas/PrivacyButton",
                              "Canvas/LeaderboardButton",
                              "Canvas/SignInButton"};
    ExpectReadable(game, "Canvas/MenuPanel", controls);
  }
  game.Click("Canvas/MenuPanel/SettingsButton");
  game.RunFrame();
  {
    SCOPED_TRACE("the settings");
    const std::string panel = "Canvas/SettingsScreen/Panel/";
    // The caption is listed among the buttons so that no button may cover it either.
    const char* names[] = {"LowResButton",    "MedResButton",        "HighResButton",      "ShadowOnButton",
                           "ShadowOffButton", "MusicDownButton",     "MusicUpButton",      "EffectsDownButton",
                           "EffectsUpButton", "InterfaceDownButton", "InterfaceUpButton",  "Fps30Button",
                           "Fps60Button",     "FrameRateCaption",    "ResetConsentButton", "BackButton"};
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(panel + name);
    // The pointers refer to characters owned by the strings in paths, so that list is filled
    // completely first and must outlive this one unchanged.
    std::vector<const char*> controls;
    for (const std::string& path : paths) controls.push_back(path.c_str());
    ExpectReadable(game, "Canvas/SettingsScreen/Panel", controls);
  }
  // Compares with an empty list rather than asking for emptiness, so a failure prints the
  // messages.
  EXPECT_EQ(game.problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest, ScreensOfEveryShape());

}  // namespace
}  // namespace ravelmoor::testing
