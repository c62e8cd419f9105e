/*
 * Plays through the shipped main menu and its settings screen and checks what is shown, what the
 * engine does and what is kept for the next launch. Each test has a fresh folder that stands for
 * the player's stored data; a second engine started on the same folder, once the first is gone,
 * plays the part of a relaunch. Settings tests share helpers that open the screen by clicking and
 * read the state of its controls, the render settings and the stored asset. Choices are looked up
 * in up to three places: the control, the engine and the stored value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/GameManager.h"
#include "persistence/SaveFile.h"
#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "screens/GFX.h"
#include "screens/SettingsScreen.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

class MenuScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("menus"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(MenuScreensTest, ThePrivacyScreenShowsOnAFreshInstallUntilAcceptedAndSaved) {
  {
    // The block ends this game before the relaunch below opens the same folder, so what the second
    // one knows must come from the files.
    ShippedEngine game(folder_);
    // From the splash, so the menu's own copy of the application's objects has given way.
    ASSERT_TRUE(game.Start("Splash"));
    game.RunSeconds(3.1);
    ASSERT_EQ(game.Scene(), "MainMenu");
    EXPECT_EQ(game.Get<Text>("Canvas/MenuPanel/HighestScore").text, "Highest Score : 00:00:00");
    ASSERT_TRUE(game.Find("Canvas/PrivacyPolicyScreen").IsActiveSelf());
    game.Click("Canvas/PrivacyPolicyScreen/Panel/AcceptButton");
    EXPECT_TRUE(GameManager::instance->policyAccepted);
    EXPECT_FALSE(game.Find("Canvas/PrivacyPolicyScreen").IsActiveSelf()) << "the accept control hides the screen";
    // Reads the file itself while the game runs, which proves that the click saved and not a later
    // shutdown.
    const SaveFile::ReadResult saved = SaveFile(folder_ / "Ravelmoor.dat").Read();
    ASSERT_TRUE(saved.data) << "the accept control saves, so the next scene's reload keeps it: " << saved.error;
    EXPECT_TRUE(saved.data->policyAccepted);
    // Loading the scene again starts the menu anew within the same run, a separate path from the
    // relaunch further down.
    game.GetWorld().LoadScene("MainMenu");
    game.RunFrame();
    EXPECT_FALSE(game.Find("Canvas/PrivacyPolicyScreen").IsActiveSelf()) << "the menu's next start";
    EXPECT_EQ(game.problems, std::vector<std::string>{});
  }
  ShippedEngine relaunched(folder_);
  ASSERT_TRUE(relaunched.Start("Splash"));
  relaunched.RunSeconds(3.1);
  ASSERT_EQ(relaunched.Scene(), "MainMenu");
  EXPECT_FALSE(relaunched.Find("Canvas/PrivacyPolicyScreen").IsActiveSelf());
}

TEST_F(MenuScreensTest, TheMenuShowsTheSavedBestScore) {
  {
    ShippedEngine game(folder_);
    ASSERT_TRUE(game.Start("MainMenu"));
    game.RunFrame();
    GameManager::instance->highestScore = 125.25f;
    // Losing focus is what makes the game save here; the score was only set in memory one line
    // earlier.
    game.GetEngine().GetWorld().NotifyFocusLost();
  }
  ShippedEngine relaunched(folder_);
  ASSERT_TRUE(relaunched.Start("MainMenu"));
  relaunched.RunFrame();
  // 125.25 seconds read as minutes, seconds and hundredths: 2 * 60 + 5 and 0.25, hence 02:05:25.
  EXPECT_EQ(relaunched.Get<Text>("Canvas/MenuPanel/HighestScore").text, "Highest Score : 02:05:25");
  EXPECT_TRUE(relaunched.Find("Canvas/PrivacyPolicyScreen").IsActiveSelf()) << "not accepted yet";
}

// The settings screen of the main menu, opened as the player opens it.
class SettingsScreenTest : public MenuScreensTest {
 protected:
  // The frame after each stage lets the scene, and then the opened screen, start before a test
  // reads them.
  void Open(ShippedEngine& game) {
    ASSERT_TRUE(game.Start("MainMenu"));
    game.RunFrame();
    game.Click("Canvas/MenuPanel/SettingsButton");
    game.RunFrame();
  }
  static bool Usable(ShippedEngine& game, const char* control) {
    return game.Get<Button>(std::string("Canvas/SettingsScreen/Panel/") + control).interactable;
  }
  static RenderSettings& Render(ShippedEngine& game) { return game.GetEngine().GetRender().Settings(); }
  // The asset is reached through the screen that refers to it, so it is the one the controls write
  // to.
  static GFX& Asset(ShippedEngine& game) { return *game.Get<SettingsScreen>("Canvas/SettingsScreen").gfxFile; }
};

TEST_F(SettingsScreenTest, EachResolutionControlSetsItsSizeAndLeavesTheOtherTwoUsable) {
  const struct {
    const char* control;
    ScreenResolution size;
    int code;
  } cases[] = {
      {"LowResButton", {820, 370, true}, 0},
      {"MedResButton", {1230, 555, true}, 1},
      {"HighResButton", {1640, 740, true}, 2},
  };
  ShippedEngine game(folder_);
  Open(game);
  EXPECT_EQ(Render(game).Resolution(), (ScreenResolution{1640, 740, true})) << "the stored choice applied at start-up";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    game.Click(std::string("Canvas/SettingsScreen/Panel/") + c.control);
    EXPECT_EQ(Render(game).Resolution(), c.size);
    EXPECT_EQ(Asset(game).resolution, c.code);
    // The chosen size's own control must be unusable and the other two usable, checked after every
    // click.
    for (const auto& other : cases) EXPECT_EQ(Usable(game, other.control), other.code != c.code) << other.control;
  }
  game.Click("Canvas/SettingsScreen/Panel/LowResButton");
  game.Click("Canvas/SettingsScreen/Panel/BackButton");
  EXPECT_FALSE(game.Find("Canvas/SettingsScreen").IsActiveSelf());
  game.GetWorld().LoadScene("MainMenu");
  game.RunFrame();
  // Puts the engine at the high size behind the screen's back. The stored choice is still the low
  // one, so 820 by 370 below can only come from opening the settings.
  Render(game).SetResolution(1640, 740, true);
  game.Click("Canvas/MenuPanel/SettingsButton");
  game.RunFrame();
  EXPECT_EQ(Render(game).Resolution(), (ScreenResolution{820, 370, true})) << "opened again, the low size again";
  EXPECT_FALSE(Usable(game, "LowResButton"));
  EXPECT_TRUE(Usable(game, "MedResButton") && Usable(game, "HighResButton"));
}

// The stored frame holds from launch, so opening the settings never changes the picture's shape.
TEST_F(SettingsScreenTest, TheStoredFrameIsDrawnFromLaunch) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("Splash"));
  game.RunFrame();
  // Taken after a single splash frame, before a settings screen could have applied anything.
  EXPECT_EQ(Render(game).Resolution(), (ScreenResolution{1640, 740, true})) << "on the splash, before any settings";
  game.RunSeconds(3.1);
  ASSERT_EQ(game.Scene(), "MainMenu");
  game.Click("Canvas/MenuPanel/SettingsButton");
  game.RunFrame();
  EXPECT_EQ(Render(game).Resolution(), (ScreenResolution{1640, 740, true})) << "the same frame with the settings open";
}

// The control of the current choice is not faded like an unavailable one: it shows at full
// strength inside a frame of the accent colour, and only it has that frame.
TEST_F(SettingsScreenTest, TheCurrentChoiceHasALookOfItsOwn) {
  ShippedEngine game(folder_);
  Open(game);
  game.Click("Canvas/SettingsScreen/Panel/MedResButton");
  const Theme& theme = *Theme::Find(game.GetEngine());
  // Gathers what was drawn for one object: the opacity of its first solid quad that is not in the
  // accent colour, and the number of quads that are.
  struct Look {
    float fillAlpha = 0;
    int accentQuads = 0;
  };
  std::map<std::string, Look> looks;
  for (const UiQuad& quad : game.GetEngine().GetUi().BuildDrawList(1640, 740).Quads()) {
    if (!quad.source) continue;
    // Looks are grouped by the object's name, not its path, and an entry is created on first use.
    // A control that drew nothing keeps an opacity of 0 and fails the check for 1 below.
    Look& look = looks[quad.source->Name()];
    // The accent test comes first, so a frame drawn ahead of the fill is not mistaken for it.
    if (quad.color == theme.accent) {
      ++look.accentQuads;
    } else if (quad.kind == UiQuad::Kind::Solid && look.fillAlpha == 0) {
      look.fillAlpha = quad.color.a;
    }
  }
  for (const char* control : {"LowResButton", "MedResButton", "HighResButton"}) {
    const bool current = std::string(control) == "MedResButton";
    EXPECT_FLOAT_EQ(looks[control].fillAlpha, 1.0f) << control;
    // The frame counts as four accent quads; the other two controls must have none.
    EXPECT_EQ(looks[control].accentQuads, current ? 4 : 0) << control;
    EXPECT_EQ(Usable(game, control), !current) << control;
  }
}

TEST_F(SettingsScreenTest, TheShadowControlsFollowTheEnginesQuality) {
  // In the first three cases opening the screen must bring the stored value into line with the
  // engine: all shadows with a stored 0 become 1, none with a stored 1 become 0. Hard shadows only
  // are stored as 0, and the engine's quality is left as it was. The last two cases press a
  // control, which changes both.
  const struct {
    const char* how;
    ShadowQuality before;
    int storedBefore;
    const char* press;  // nothing: as opened
    ShadowQuality after;
    int stored;
  } cases[] = {
      {"opened with all shadows", ShadowQuality::All, 0, nullptr, ShadowQuality::All, 1},
      {"opened with none", ShadowQuality::Disable, 1, nullptr, ShadowQuality::Disable, 0},
      {"opened with hard ones only", ShadowQuality::HardOnly, 0, nullptr, ShadowQuality::HardOnly, 0},
      {"switched off", ShadowQuality::All, 1, "ShadowOffButton", ShadowQuality::Disable, 0},
      {"switched on", ShadowQuality::Disable, 0, "ShadowOnButton", ShadowQuality::All, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ShippedEngine game(folder_);
    ASSERT_TRUE(game.Start("MainMenu"));
    // Both values are set after the scene has loaded but before the settings open, so the screen
    // meets the mismatch when it reads them.
    Render(game).SetShadowQuality(c.before);
    game.Get<SettingsScreen>("Canvas/SettingsScreen").gfxFile->shadows = c.storedBefore;
    game.RunFrame();
    game.Click("Canvas/MenuPanel/SettingsButton");
    game.RunFrame();
    if (c.press) game.Click(std::string("Canvas/SettingsScreen/Panel/") + c.press);
    EXPECT_EQ(Render(game).GetShadowQuality(), c.after);
    EXPECT_EQ(Asset(game).shadows, c.stored);
    // The control that would change the stored value is the usable one. With hard shadows only,
    // that is the one that switches them on.
    EXPECT_EQ(Usable(game, "ShadowOnButton"), c.stored == 0);
    EXPECT_EQ(Usable(game, "ShadowOffButton"), c.stored == 1);
  }
}

TEST_F(SettingsScreenTest, EachVolumeRowStepsItsChannelShowsItAndKeepsIt) {
  const struct {
    const char* channel;
    const char* key;
  } rows[] = {{"Music", "musicVolume"}, {"Effects", "effectsVolume"}, {"Interface", "interfaceVolume"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.channel);
    const std::string panel = "Canvas/SettingsScreen/Panel/";
    const std::string value = panel + row.channel + "Value";
    {
      ShippedEngine game(folder_);
      Open(game);
      EXPECT_EQ(game.Get<Text>(value).text, "100%") << "a fresh install plays at full volume";
      game.Click(panel + row.channel + "UpButton");
      // A press at the top of the range must change nothing. If the volume went on counting to 110
      // %, the presses below would end at 90 %.
      EXPECT_EQ(game.Get<Text>(value).text, "100%") << "no louder than full";
      // A press moves the volume by a tenth: three down from 100 % give 70 %, and one up gives 80
      // %.
      for (int press = 0; press < 3; ++press) game.Click(panel + row.channel + "DownButton");
      game.Click(panel + row.channel + "UpButton");
      EXPECT_EQ(game.Get<Text>(value).text, "80%");
      // The preference holds the fraction as text, not the percentage shown on the screen.
      EXPECT_EQ(game.GetEngine().GetApp().GetPreferences().GetString(row.key), "0.8");
      for (const auto& other : rows) {
        // Both loops refer to elements of the same array, so comparing addresses picks out the row
        // under test.
        if (&other != &row) {
          EXPECT_EQ(game.Get<Text>(panel + other.channel + "Value").text, "100%") << other.channel;
        }
      }
      EXPECT_EQ(game.problems, std::vector<std::string>{});
    }
    ShippedEngine relaunched(folder_);
    Open(relaunched);
    EXPECT_EQ(relaunched.Get<Text>(value).text, "80%") << "read back from the preferences at the next start";
    // Forgets this channel's 80 %, so that the next row starts from full volume again and finds
    // its neighbours at 100 %.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
}

// The frame rate is a player's choice kept in the preferences: the control of the one in use is
// not usable, and the next launch starts with it. A preferences file from before the choice
// existed, or with a value that is none of the two, starts at 60 and keeps the rest.
TEST_F(SettingsScreenTest, TheFrameRateControlsChooseThirtyOrSixtyAndKeepIt) {
  const std::string panel = "Canvas/SettingsScreen/Panel/";
  // 45 is a number but not one of the two choices, and "fast" is no number at all; both must fall
  // back to 60, as a missing key does.
  const struct {
    const char* preferencesFile;  // nothing: a fresh install
    int startsAt;
  } launches[] = {
      {nullptr, 60},
      {R"({"musicVolume": "0.5"})", 60},
      {R"({"musicVolume": "0.5", "frameRate": "30"})", 30},
      {R"({"musicVolume": "0.5", "frameRate": "45"})", 60},
      {R"({"musicVolume": "0.5", "frameRate": "fast"})", 60},
  };
  for (const auto& launch : launches) {
    SCOPED_TRACE(launch.preferencesFile ? launch.preferencesFile : "fresh install");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts and reads it.
    if (launch.preferencesFile) std::ofstream(folder_ / "preferences.json") << launch.preferencesFile;
    {
      ShippedEngine game(folder_);
      Open(game);
      EXPECT_EQ(Render(game).FrameRateLimit(), launch.startsAt);
      EXPECT_EQ(Usable(game, "Fps30Button"), launch.startsAt != 30);
      EXPECT_EQ(Usable(game, "Fps60Button"), launch.startsAt != 60);
      if (launch.preferencesFile) {
        // The music volume sits beside the frame rate in each of these files, so 50 % shows that a
        // rate which is absent or refused does not cost the other settings.
        EXPECT_EQ(game.Get<Text>(panel + "MusicValue").text, "50%") << "the older keys still load";
      }
      game.Click(panel + "Fps30Button");
      EXPECT_EQ(Render(game).FrameRateLimit(), 30);
      EXPECT_FALSE(Usable(game, "Fps30Button"));
      EXPECT_TRUE(Usable(game, "Fps60Button"));
      // Going to 60 and back makes the last choice a real change, also for the launch that began
      // at 30. Ending on 30 matters as well: 60 is the fallback, so finding it after the relaunch
      // would prove nothing.
      game.Click(panel + "Fps60Button");
      game.Click(panel + "Fps30Button");
    }
    ShippedEngine relaunched(folder_);
    Open(relaunched);
    EXPECT_EQ(Render(relaunched).FrameRateLimit(), 30) << "read back from the preferences at the next start";
    EXPECT_EQ(relaunched.GetEngine().GetApp().GetPreferences().GetString("frameRate"), "30");
  }
}

}  // namespace
}  // namespace ravelmoor::testing
