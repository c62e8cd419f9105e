#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/SaveData.h"
#include "persistence/SaveFile.h"
#include "screens/PrivacyPolicyScreen.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// What a new player meets, played through the game binary from the splash with a script of taps.
class NewPlayerBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("newplayer"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  CommandRun Run(const std::string& arguments) {
    return RunCommand(environment_ + std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" +
                          (folder_ / "data").string() + "' " + arguments,
                      folder_);
  }
  std::filesystem::path Script(const std::string& name, const std::string& lines) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << lines;
    return path;
  }
  // A save of a player who accepted the policy and bought the docks.
  static SaveData ReturningPlayer() {
    SaveData save;
    save.policyAccepted = true;
    save.currency = 500;
    save.numberOfVehiclesUnlocked = 1;
    save.numberOfEnvUnlocked = 2;
    save.envPurchased = std::vector<bool>{true, true, false};
    save.selectedEnv = std::vector<bool>{true, false, false};
    return save;
  }
  void WriteSave(const SaveData& save) {
    std::filesystem::create_directories(folder_ / "data");
    ASSERT_EQ(SaveFile(folder_ / "data" / "Ravelmoor.dat").Write(save).error, "");
  }
  // The dumped object at `path`, or null.
  static nlohmann::json Object(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
      if (object["path"] == path) return object;
    }
    ADD_FAILURE() << "no object " << path << " in the dump";
    return {};
  }
  static std::string Label(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json object = Object(dump, path);
    for (const nlohmann::json& component : object["components"]) {
      if (component["type"] == "Text") return component["fields"]["text"];
    }
    ADD_FAILURE() << "no Text on " << path;
    return {};
  }
  static nlohmann::json Field(const nlohmann::json& dump, const std::string& path, const char* type,
                              const char* field) {
    const nlohmann::json object = Object(dump, path);
    for (const nlohmann::json& component : object["components"]) {
      if (component["type"] == type) return component["fields"][field];
    }
    ADD_FAILURE() << "no " << type << " on " << path;
    return {};
  }
  // Plays `script` from the splash for `seconds`, then returns the scene dump and the report.
  std::pair<nlohmann::json, nlohmann::json> Play(const std::string& script, const std::string& seconds,
                                                 const std::string& more = "") {
    const std::filesystem::path dump = folder_ / "dump.json";
    // Offline, so that no consent form comes over the menu.
    const CommandRun run =
        Run(std::string("--headless --services offline --seconds ") + seconds + " " + more +
            " --report - --dump-scene '" + dump.string() + "' --input '" + Script("script.txt", script).string() + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("input line"))) << "every tap lands";
    std::ifstream file(dump);
    return {nlohmann::json::parse(file, nullptr, false), nlohmann::json::parse(run.out, nullptr, false)};
  }

  std::filesystem::path folder_;
  std::string environment_;  // variables the game is run with, as "env NAME=VALUE "
};

// After a relaunch the save says the docks were last played: every way into a run plays the
// docks, and the pause screen and the news line name the docks.
TEST_F(NewPlayerBinaryTest, AfterARelaunchTheRunAndItsLabelsAreTheSelectedPlace) {
  SaveData save = ReturningPlayer();
  save.selectedEnv = std::vector<bool>{false, true, false};
  WriteSave(save);
  const struct {
    const char* way;
    const char* script;
    const char* flags;
  } ways[] = {
      {"PLAY", "3.5 press PlayButton\n6 press PauseButton\n", ""},
      {"PLAY, then RETRY from the pause screen",
       "3.5 press PlayButton\n6 press PauseButton\n6.2 press RestartButton\n"
       "9 press PauseButton\n",
       ""},
      {"START on the places screen", "3.5 press EnvironmentButton\n4 press SelectButton\n6.5 press PauseButton\n", ""},
      {"the docks' scene named on the command line", "1 press PauseButton\n", "--scene SaltmarshDocks"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    const auto [dump, report] = Play(way.script, "10", way.flags);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(report["scene"], "SaltmarshDocks");
    EXPECT_EQ(Label(dump, "Canvas/PauseScreen/Panel/EnvName"), "Saltmarsh Docks");
    EXPECT_EQ(Label(dump, "Canvas/HUD/NewsChannelTab/Headline"), "Harbour closed as a pursuit tears along the quay");
  }
}

// The garage tells the vehicle in use by its SELECT control, and prices a gem vehicle in gems.
TEST_F(NewPlayerBinaryTest, TheGarageMarksTheSelectedVehicleAndPricesTheGoldTorInGems) {
  WriteSave(ReturningPlayer());
  const auto [first, firstReport] = Play("3.5 press GarageButton\n", "4");
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(Label(first, "Canvas/CarPanel/SelectButton/Label"), "SELECTED");
  EXPECT_EQ(Field(first, "Canvas/CarPanel/SelectButton", "Button", "interactable"), false);

  std::string toTheGoldTor = "3.5 press GarageButton\n";
  for (int step = 1; step <= 6; ++step)
    toTheGoldTor += std::to_string(35 + step).insert(1, ".") + " press NextButton\n";
  const auto [goldTor, report] = Play(toTheGoldTor, "4.5");
  ASSERT_TRUE(goldTor.is_object());
  EXPECT_EQ(Label(goldTor, "Canvas/CarPanel/CarNameText"), "Gold Tor");
  EXPECT_EQ(Label(goldTor, "Canvas/CarPanel/CarPrice"), "60 GEMS");
  const nlohmann::json theme = nlohmann::json::parse(ReadWholeFile(RAVELMOOR_CONTENT_DIR "/data/Theme.json"));
  const nlohmann::json shown = Field(goldTor, "Canvas/CarPanel/CarPrice", "Text", "color");
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t channel = 0; channel < 4; ++channel) {
    EXPECT_NEAR(shown[channel].get<double>(), theme["gems"][channel].get<double>(), 1e-6) << "the gems' colour";
  }
}

// Where no browser can be opened, the policy's controls say so with the address, and the log
// says why.
TEST_F(NewPlayerBinaryTest, ThePolicyControlsTellThePlayerWhenNoBrowserOpens) {
  environment_ = "env -u DISPLAY -u WAYLAND_DISPLAY PATH=/nonexistent ";
  const struct {
    const char* how;
    bool accepted;
    const char* script;
  } ways[] = {
      {"READ THE POLICY on a fresh install", false, "3.5 press VisitPolicyButton\n"},
      {"PRIVACY on the menu, the policy accepted", true, "3.5 press PrivacyButton\n"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    std::filesystem::remove_all(folder_ / "data");
    if (way.accepted) WriteSave(ReturningPlayer());
    const auto [dump, report] = Play(way.script, "4");
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(Object(dump, "Canvas/BrowserNotice")["active"], true);
    const std::string address = PrivacyPolicyScreen::PolicyPageAddress();
    EXPECT_EQ(Label(dump, "Canvas/BrowserNotice/Panel/Message"),
              "No web browser could be opened here.\nThe privacy policy is at " + address);
    EXPECT_THAT(ReadWholeFile(folder_ / "data" / "ravelmoor.log"),
                HasSubstr("cannot open '" + address + "' in the browser: no desktop session"));
    const auto [later, laterReport] = Play(way.script, "9.6");
    EXPECT_EQ(Object(later, "Canvas/BrowserNotice")["active"], false) << "the notice goes after 6 s";
  }
}

// The camera control names the camera in use from the run's first frame.
TEST_F(NewPlayerBinaryTest, TheCameraCaptionIsRightFromTheFirstFrame) {
  for (const bool thirdPerson : {false, true}) {
    SaveData save = ReturningPlayer();
    save.thirdPersonCamera = thirdPerson;
    WriteSave(save);
    const auto [dump, report] = Play("", "0.05", "--scene GameScene");
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(Label(dump, "Canvas/HUD/CameraButton/Label"), thirdPerson ? "Camera#2" : "Camera#1");
  }
}

}  // namespace
}  // namespace ravelmoor::testing
