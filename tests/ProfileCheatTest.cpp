/*
 * Runs the main menu scene and works its profile screen with clicks and key presses, then checks
 * the labels, what is owned, the save file, the click sound and the focus. Each test builds a
 * ShippedEngine on the fixture's fresh folder, starts MainMenu and runs a frame before it uses the
 * game's singletons. Some tests then set the game's state directly through GameManager::instance.
 * The folder outlives an engine, so a second engine on it acts as a relaunch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "persistence/SaveLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

constexpr const char* kProfile = "Canvas/ProfileScreen";
constexpr const char* kTitle = "Canvas/ProfileScreen/Panel/Title";

// A file that cannot be opened gives an empty string, so a caller comparing two reads must first
// make sure that one of them is not empty.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The main menu's profile and the cheat on its title, pressed as a player presses them.
class ProfileCheatTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("profile"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static void OpenProfile(ShippedEngine& game) {
    game.Click("Canvas/MenuPanel/ProfileButton");
    game.RunFrame();
  }
  // The order is fixed: vehicles, environments, police cars, police vans. Index 2 is therefore the
  // police car line.
  static std::vector<std::string> Labels(ShippedEngine& game) {
    std::vector<std::string> labels;
    for (const char* row : {"VehiclesText", "EnvironmentsText", "PoliceCarsText", "PoliceVansText"}) {
      labels.push_back(game.Get<Text>(std::string(kProfile) + "/Panel/" + row).text);
    }
    return labels;
  }
  // Both loops start at index 1, because the first entry is left out of the question. A catalogue
  // with one entry or none gives false.
  static bool AnythingOwnedBeyondTheFirst(const GameManager& game) {
    for (std::size_t i = 1; i < game.playerData->players.size(); ++i) {
      if (game.playerData->players[i].purchased) return true;
    }
    for (std::size_t i = 1; i < game.envData->enviornments.size(); ++i) {
      if (game.envData->enviornments[i].purchased) return true;
    }
    return false;
  }

  std::filesystem::path folder_;
};

TEST_F(ProfileCheatTest, TheProfileShowsTheRecordOutOfTheCatalogues) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunFrame();
  GameManager& state = *GameManager::instance.Get();
  // The counters are set before the profile opens, because the labels are filled at that moment.
  // The environment count comes from numberOfEnvUnlocked, not from the purchased flags, which this
  // test leaves alone.
  state.achievementData->policeCarsDestroyed = 12;
  state.achievementData->policeVansDestroyed = 3;
  state.achievementData->numberOfEnvUnlocked = 2;
  OpenProfile(game);
  const std::string vehicles = std::to_string(state.playerData->players.size());
  const std::string places = std::to_string(state.envData->enviornments.size());
  EXPECT_EQ(Labels(game), (std::vector<std::string>{"Vehicles Unlocked (1/" + vehicles + ")",
                                                    "Enviornments Unlocked (2/" + places + ")",
                                                    "Police Cars Destroyed (12)", "Police Vans Destroyed (3)"}));
  state.achievementData->policeCarsDestroyed = 13;
  game.RunSeconds(0.5);
  EXPECT_EQ(Labels(game)[2], "Police Cars Destroyed (12)") << "not refreshed while it shows";
  EXPECT_FALSE(game.Get<Button>(std::string(kProfile) + "/Panel/WatchBestRunButton").interactable)
      << "a fresh install has no best run to watch";
  game.Click(std::string(kProfile) + "/Panel/BackButton");
  EXPECT_FALSE(game.Find(kProfile).IsActiveSelf());
}

TEST_F(ProfileCheatTest, The50thTapOnTheTitleUnlocksEverythingForThisLaunchOnlyAndLeavesTheRecordAlone) {
  {
    // The block destroys this engine before the relaunch below opens the same folder.
    ShippedEngine game(folder_);
    ASSERT_TRUE(game.Start("MainMenu"));
    game.RunFrame();
    GameManager& state = *GameManager::instance.Get();
    state.totalCurrency = 100;
    // Saving 100 before the cheat gives the reference: the bytes compared at the end of this
    // launch and the balance expected after the relaunch.
    SaveLoad::instance->Save();
    const std::string before = FileBytes(folder_ / "Ravelmoor.dat");
    ASSERT_FALSE(before.empty());
    OpenProfile(game);
    const std::vector<std::string> record = Labels(game);
    // Taps 1 to 49, so the click further down is the 50th.
    for (int tap = 1; tap < 50; ++tap) game.Click(kTitle);
    EXPECT_FALSE(state.cheatModeActivted) << "49 taps";
    EXPECT_FALSE(AnythingOwnedBeyondTheFirst(state));
    EXPECT_FALSE(game.Find(std::string(kProfile) + "/Panel/CheatNotice").IsActiveSelf());
    game.Click(kTitle);
    EXPECT_TRUE(state.cheatModeActivted);
    for (const Players& vehicle : state.playerData->players) EXPECT_TRUE(vehicle.purchased) << vehicle.carName;
    for (const Environments& place : state.envData->enviornments) EXPECT_TRUE(place.purchased) << place.enviornmentName;
    EXPECT_TRUE(state.playerData->players[0].selected) << "the selection stays";
    EXPECT_TRUE(game.Find(std::string(kProfile) + "/Panel/CheatNotice").IsActiveSelf());
    // 4.9 s and then 0.2 s more bracket the notice's 5 s: it still shows at 4.9 and is gone by
    // 5.1.
    game.RunSeconds(4.9);
    EXPECT_TRUE(game.Find(std::string(kProfile) + "/Panel/CheatNotice").IsActiveSelf());
    game.RunSeconds(0.2);
    EXPECT_FALSE(game.Find(std::string(kProfile) + "/Panel/CheatNotice").IsActiveSelf()) << "a 5 s notice";
    // The labels do not change while the profile shows, so it is closed and opened again to have
    // them filled anew.
    game.Click(std::string(kProfile) + "/Panel/BackButton");
    OpenProfile(game);
    EXPECT_EQ(Labels(game), record) << "the cheat raises no bought counter";
    // Nothing after the activation reaches the file: a save, losing focus, quitting.
    state.totalCurrency = 99999;
    // The balance in memory now differs from the 100 on disk, so a write by any of these three
    // calls would change the bytes.
    SaveLoad::instance->Save();
    game.GetWorld().NotifyFocusLost();
    game.GetWorld().NotifyQuit();
    EXPECT_EQ(FileBytes(folder_ / "Ravelmoor.dat"), before);
  }
  ShippedEngine relaunched(folder_);
  ASSERT_TRUE(relaunched.Start("MainMenu"));
  relaunched.RunFrame();
  // The singleton is fetched again, since the earlier reference belonged to the engine that is
  // gone.
  const GameManager& state = *GameManager::instance.Get();
  EXPECT_FALSE(state.cheatModeActivted);
  EXPECT_DOUBLE_EQ(state.totalCurrency, 100) << "the progress saved before the cheat";
  EXPECT_FALSE(AnythingOwnedBeyondTheFirst(state));
}

// The hidden cheat's taps make no click, which would tell a player the title is a control; the
// profile's own buttons click.
TEST_F(ProfileCheatTest, TheCheatsTapsAreSilentAndTheVisibleButtonsClick) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunFrame();
  OpenProfile(game);
  AudioSource& click = *MusicController::Instance->buttonClick;
  int clicks = 0;
  for (int tap = 0; tap < 50; ++tap) {
    // Stopping the source first means that IsPlaying can be true only through this tap. Otherwise
    // one click still sounding would be counted again on the following taps.
    click.Stop();
    game.Click(kTitle);
    clicks += click.IsPlaying() ? 1 : 0;
  }
  // Shows that the 50 taps did land on the title; without this, zero clicks could also mean that
  // nothing was hit.
  EXPECT_TRUE(GameManager::instance->cheatModeActivted);
  EXPECT_EQ(clicks, 0) << "taps on the title that clicked";
  click.Stop();
  game.Click(std::string(kProfile) + "/Panel/BackButton");
  EXPECT_TRUE(click.IsPlaying()) << "BACK clicks";
}

// A keyboard or controller player reaches PLACES and PROFILE the way the pointer does.
TEST_F(ProfileCheatTest, TheKeysReachPlacesAndTheProfileAndEscapeClosesIt) {
  ShippedEngine game(folder_);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunFrame();
  GameManager::instance->policyAccepted = true;
  // Takes the policy screen out of the way, so that the key steps start from the menu itself.
  game.Find("Canvas/PrivacyPolicyScreen").SetActive(false);
  game.RunFrame();
  Input& keys = game.GetEngine().GetInput();
  // One frame with the key down and one with it up, so that the same key tapped again counts as a
  // new press.
  const auto tap = [&](const char* key) {
    keys.SetKey(key, true);
    game.RunFrame();
    keys.SetKey(key, false);
    game.RunFrame();
  };
  // With no focus the pointer is null; the word "nothing" then appears in the failed comparison.
  const auto focused = [&game] {
    const Button* button = game.GetEngine().GetUi().Focused();
    return button ? button->Object().Name() : std::string("nothing");
  };
  tap("Down");  // the first key gives the focus to PLAY
  EXPECT_EQ(focused(), "PlayButton");
  // Each step starts from the button the previous one reached, so the order matters. The walk ends
  // on ProfileButton, which is what Return then presses.
  const struct {
    const char* key;
    const char* reached;
  } steps[] = {{"Down", "GarageButton"},   {"Right", "EnvironmentButton"}, {"Down", "ProfileButton"},
               {"Left", "SettingsButton"}, {"Down", "QuitButton"},         {"Up", "SettingsButton"},
               {"Right", "ProfileButton"}};
  for (const auto& step : steps) {
    tap(step.key);
    EXPECT_EQ(focused(), step.reached) << step.key;
  }
  tap("Return");
  EXPECT_TRUE(game.Find(kProfile).IsActiveSelf());
  tap("Escape");
  EXPECT_FALSE(game.Find(kProfile).IsActiveSelf());
}

}  // namespace
}  // namespace ravelmoor::testing
