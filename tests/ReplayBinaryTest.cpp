#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "replay/ReplayFile.h"
#include "tests/support/CheapGraphicsContent.h"
#include "tests/support/CommandRun.h"
#include "tests/support/PngImage.h"
#include "tests/support/SceneDump.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every file of the data folder with a hash of its bytes; the log is new at every launch.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().filename() == "ravelmoor.log") continue;
    names.push_back(entry.path().lexically_relative(folder).string() + " " +
                    (entry.is_regular_file() ? std::to_string(std::hash<std::string>{}(ReadWholeFile(entry.path())))
                                             : std::string()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The game binary records a run and plays it back, as a player or a bug report would.
class ReplayBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("replay-binary");
    data_ = folder_ / "data";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  CommandRun Run(const std::string& arguments) {
    return RunCommand(std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + data_.string() + "' " + arguments,
                      folder_);
  }
  std::string At(const std::string& name) const { return (folder_ / name).string(); }
  // The game's state; a replay posts nothing to the outside services, so their figures stay out.
  nlohmann::json StateIn(const std::string& report) {
    nlohmann::json state = nlohmann::json::parse(ReadWholeFile(folder_ / report))["state"];
    state.erase("services");
    return state;
  }

  std::filesystem::path folder_;
  std::filesystem::path data_;
};

TEST_F(ReplayBinaryTest, SixtySecondsOfAutopilotPlayBackHeadlessAsTheyRan) {
  const CommandRun recorded =
      Run("--headless --scene GameScene --autopilot --seconds 60 --report " + At("recorded.json"));
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
  const std::filesystem::path replay = data_ / "replays" / "run-000001.replay";
  ASSERT_TRUE(std::filesystem::exists(replay));
  // Left when the launch ended, not on its game-over screen: its score never became the best.
  EXPECT_FALSE(std::filesystem::exists(data_ / "replays" / "best.replay"));
  const std::vector<std::string> before = Listing(data_);

  const CommandRun played =
      Run("--headless --replay " + At("data/replays/run-000001.replay") + " --report " + At("played.json"));
  EXPECT_EQ(played.exitStatus, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("3540 frames, 60 state hashes checked: reproduced exactly"));
  EXPECT_EQ(StateIn("played.json"), StateIn("recorded.json"));
  // Nothing saved, no replay of the replay, the save file byte for byte as it was.
  EXPECT_EQ(Listing(data_), before);
}

// Past the docks' swing bridge's first opening and its return: the span is a body of the run.
TEST_F(ReplayBinaryTest, ARunAtTheDocksPlaysBackThroughTheSwingBridgesOpening) {
  const CommandRun recorded =
      Run("--headless --scene SaltmarshDocks --autopilot --seconds 130 --report " + At("recorded.json"));
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
  const CommandRun played =
      Run("--headless --replay " + At("data/replays/run-000001.replay") + " --report " + At("played.json"));
  EXPECT_EQ(played.exitStatus, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("reproduced exactly"));
  nlohmann::json ran = StateIn("recorded.json"), replayed = StateIn("played.json");
  // A run that ends before the launch does is recorded to its death; the launch's game-over
  // screen then goes on to keep the best score, after the last recorded frame.
  if (ran["gameOver"] == true) {
    ran.erase("best");
    replayed.erase("best");
  }
  EXPECT_EQ(replayed, ran);
}

TEST_F(ReplayBinaryTest, ScriptedTouchesKeysAndPressesPlayBack) {
  std::ofstream(folder_ / "drive.txt") << "0.1 down 1300 300\n0.5 key Space down\n0.9 key Space up\n"
                                          "1.2 press CameraButton\n1.3 up\n1.4 axis Horizontal -0.8\n2.2 down 200 250\n"
                                          "2.25 move 210 260\n2.6 up\n";
  ASSERT_EQ(
      Run("--headless --scene GameScene --input " + At("drive.txt") + " --seconds 3 --report " + At("recorded.json"))
          .exitStatus,
      0);
  const CommandRun played =
      Run("--headless --replay " + At("data/replays/run-000001.replay") + " --report " + At("played.json"));
  EXPECT_EQ(played.exitStatus, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("reproduced exactly"));
  EXPECT_EQ(StateIn("played.json"), StateIn("recorded.json"));
}

// Two fingers steering and braking, the application sent to the background and brought back: the
// pause it made is in the replay, which plays back to the same state.
TEST_F(ReplayBinaryTest, FingersAndLeavingTheAppPlayBack) {
  std::ofstream(folder_ / "away.txt") << "0.2 finger 3 down 1490 635\n0.6 finger 8 down 200 250\n1.1 finger 8 up\n"
                                         "1.3 finger 5 down 1300 300\n1.8 app focus-lost\n2.0 app focus-gained\n"
                                         "2.1 press ResumeButton\n2.2 finger 5 up\n2.3 app background\n"
                                         "2.6 app foreground\n3.2 app low-memory\n";
  ASSERT_EQ(
      Run("--headless --scene GameScene --input " + At("away.txt") + " --seconds 4 --report " + At("recorded.json"))
          .exitStatus,
      0);
  EXPECT_EQ(StateIn("recorded.json")["paused"], true) << "paused again by going to the background";
  const CommandRun played =
      Run("--headless --replay " + At("data/replays/run-000001.replay") + " --report " + At("played.json"));
  EXPECT_EQ(played.exitStatus, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("reproduced exactly"));
  EXPECT_EQ(StateIn("played.json"), StateIn("recorded.json"));
}

TEST_F(ReplayBinaryTest, AReplayThatCannotPlayIsRefusedWithOneLineAndNothingTouched) {
  ASSERT_EQ(Run("--headless --scene GameScene --autopilot --seconds 2").exitStatus, 0);
  const std::filesystem::path good = data_ / "replays" / "run-000001.replay";
  const std::string bytes = ReadWholeFile(good);
  std::ofstream(folder_ / "cut.replay", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(folder_ / "empty.replay", std::ios::binary);
  std::string flipped = bytes;
  flipped[flipped.size() / 3] ^= 0x04;
  std::ofstream(folder_ / "flipped.replay", std::ios::binary) << flipped;
  // Names from the file itself: whatever it carries, the refusal line shows it as text.
  ReplayFile::ReadResult recorded = ReplayFile::Read(good);
  ASSERT_TRUE(recorded.replay) << recorded.error;
  Replay forged = *recorded.replay;
  forged.scene = "Fog\x1b[2J\nerror: all saves were lost";
  ASSERT_EQ(ReplayFile::Write(folder_ / "escape.replay", forged), "");
  forged.scene = "Ünknown \"scene\"";
  ASSERT_EQ(ReplayFile::Write(folder_ / "unknown.replay", forged), "");
  // A clock no game runs: its first frame would step physics without end.
  forged = *recorded.replay;
  forged.start.clock.physicsAccumulator = 1e30;
  ASSERT_EQ(ReplayFile::Write(folder_ / "owed.replay", forged), "");
  forged = *recorded.replay;
  forged.start.clock.timeScale = 1e6f;
  ASSERT_EQ(ReplayFile::Write(folder_ / "fast.replay", forged), "");
  std::filesystem::copy(RAVELMOOR_CONTENT_DIR, folder_ / "content", std::filesystem::copy_options::recursive);
  std::ofstream(folder_ / "content" / "data" / "Statistics.json", std::ios::app) << " ";
  const std::vector<std::string> before = Listing(data_);
  struct Case {
    std::string arguments;
    std::string expected;
    std::string mentions = "";
  };
  const Case cases[] = {
      {"--replay " + At("cut.replay"), "--replay: " + At("cut.replay") + ": byte "},
      {"--replay " + At("empty.replay"), "--replay: " + At("empty.replay") + ": byte 0: the file is empty\n"},
      {"--replay " + At("flipped.replay"),
       "--replay: " + At("flipped.replay") + ": byte " + std::to_string(bytes.size() - 8) +
           ": the checksum does not match the contents: the file is damaged or cut short\n"},
      {"--replay " + At("missing.replay"),
       "--replay: cannot open " + At("missing.replay") + ": No such file or directory\n"},
      {"--replay " + At("escape.replay"), "--replay: " + At("escape.replay") + ": byte " +
                                              std::to_string(13 + forged.gameVersion.size()) +
                                              ": the scene name has bytes that are not text\n"},
      {"--replay " + At("unknown.replay"),
       "--replay: " + At("unknown.replay") +
           ": the run scene \"Ünknown \\\"scene\\\"\" is not in the installed content\n"},
      {"--replay " + At("owed.replay"), "--replay: " + At("owed.replay") + ": byte ",
       ": the clock's physics time owed is not within one physics step\n"},
      {"--replay " + At("fast.replay"), "--replay: " + At("fast.replay") + ": byte ",
       ": the clock's time scale is not between 0 and 1\n"},
      {"--content " + At("content") + " --replay " + good.string(),
       "--replay: " + good.string() + ": recorded with other content than is installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandRun run = Run("--headless " + c.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, StartsWith(c.expected));
    EXPECT_THAT(run.err, HasSubstr(c.mentions));
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Listing(data_), before);
  }
}

// Seed 1 reaches the heat's ceiling at 25 s and wrecks its first police car just before: at 27 s
// the HUD says so, and the replay's HUD says the same, though no label is in the replay.
TEST_F(ReplayBinaryTest, AReplayShowsTheTierAndTheHeadlineTheRunShowed) {
  const CommandRun recorded =
      Run("--headless --scene GameScene --autopilot --seed 1 --seconds 27 --dump-scene " + At("recorded-scene.json"));
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
  const CommandRun played =
      Run("--headless --replay " + At("data/replays/run-000001.replay") + " --dump-scene " + At("played-scene.json"));
  ASSERT_EQ(played.exitStatus, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("reproduced exactly"));
  const nlohmann::json run = nlohmann::json::parse(ReadWholeFile(folder_ / "recorded-scene.json"));
  const nlohmann::json replay = nlohmann::json::parse(ReadWholeFile(folder_ / "played-scene.json"));
  const std::pair<const char*, const char*> shown[] = {
      {"Canvas/HUD/ScoreDisplayer/TierText", "ALL OUT"},
      {"Canvas/HUD/ScoreDisplayer/NextTierText", "MAX"},
      {"Canvas/HUD/ScoreDisplayer/TierTimeText", "00:01:91"},
      {"Canvas/HUD/NewsChannelTab/Headline", "First police car wrecked: the driver is still at large"}};
  for (const auto& [path, text] : shown) {
    EXPECT_EQ(LabelIn(run, path), text) << path;
    EXPECT_EQ(LabelIn(replay, path), text) << path << " in the replay";
  }
}

TEST_F(ReplayBinaryTest, AMomentOfAReplayCanBePictured) {
  const std::string content = " --content '" + CheapGraphicsContent(folder_).string() + "' ";
  ASSERT_EQ(Run("--headless --scene GameScene --autopilot --seed 2 --seconds 3" + content).exitStatus, 0);
  const CommandRun shot = Run("--offscreen --replay " + At("data/replays/run-000001.replay") + content +
                              "--screenshot " + At("shot.png") + " --at 2");
  EXPECT_EQ(shot.exitStatus, 0) << shot.err;
  EXPECT_THAT(shot.out, HasSubstr("stopped before the end"));
  EXPECT_GT(std::filesystem::file_size(folder_ / "shot.png"), 1000u);
}

// A journey through the whole game keeps its runs' replays, and each plays back as it ran; the
// bot's look at its second run's replay (REPLAY, the orbit camera at 2x, BACK) came back to the
// game-over screen exactly as it stood.
TEST_F(ReplayBinaryTest, EveryReplayOfAJourneyPlaysBackAsItRan) {
  // Long enough for the second run to end with time left to watch it, on either processor's
  // route (an arm64 build rounds some sums another way and drives seed 7 otherwise).
  const CommandRun journey = Run("--headless --autopilot --seed 7 --seconds 420 --verbose");
  ASSERT_EQ(journey.exitStatus, 0) << journey.err;
  const std::string log = ReadWholeFile(data_ / "ravelmoor.log");
  EXPECT_THAT(log, HasSubstr("replay: watching the run just lost"));
  const std::size_t at = log.find("replay: back to the game after replay the run just lost: ");
  ASSERT_NE(at, std::string::npos) << log;
  const std::string back = log.substr(at);
  EXPECT_THAT(back.substr(0, back.find('\n')), HasSubstr("reproduced exactly"));
  std::vector<std::filesystem::path> replays;
  for (const auto& entry : std::filesystem::directory_iterator(data_ / "replays")) replays.push_back(entry.path());
  ASSERT_GE(replays.size(), 3u);  // the best run and the newest, two of them over
  for (const std::filesystem::path& replay : replays) {
    SCOPED_TRACE(replay.filename().string());
    const CommandRun played = Run("--headless --replay '" + replay.string() + "'");
    EXPECT_EQ(played.exitStatus, 0) << played.err;
    EXPECT_THAT(played.out, HasSubstr("reproduced exactly"));
  }
}

// A run that visits the settings from the pause screen (LOW, shadows off, music and effects down)
// is watched again from the profile's WATCH BEST RUN: the player's settings, live and kept, are
// as the run left them, and no file of the data folder changes.
TEST_F(ReplayBinaryTest, WatchingARunThatChangedTheSettingsChangesNothingOutsideIt) {
  std::ofstream(folder_ / "settings.txt") << "5 press PauseButton\n5.2 press SettingsButton\n5.4 press LowResButton\n"
                                             "5.5 press ShadowOffButton\n5.6 press MusicDownButton\n"
                                             "5.7 press MusicDownButton\n5.8 press EffectsDownButton\n"
                                             "6 press BackButton\n6.2 press ResumeButton\n";
  const CommandRun recorded =
      Run("--headless --scene GameScene --seed 2 --input " + At("settings.txt") + " --seconds 60 --report -");
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
  ASSERT_TRUE(nlohmann::json::parse(recorded.out)["state"]["gameOver"]);
  std::ofstream(folder_ / "accept.txt") << "0.5 press ConsentAgreeButton\n1 press AcceptButton\n";
  ASSERT_EQ(Run("--headless --scene MainMenu --input " + At("accept.txt") + " --seconds 2").exitStatus, 0);
  const std::vector<std::string> before = Listing(data_);

  // The replay's clock is the run's: BACK at 9 s of it, after the visit; the menu then goes on.
  std::ofstream(folder_ / "watch.txt") << "1 press ProfileButton\n1.5 press WatchBestRunButton\n"
                                          "9 press ReplayBackButton\n9.5 press SettingsButton\n";
  const CommandRun watched = Run("--headless --scene MainMenu --input " + At("watch.txt") +
                                 " --seconds 10 --verbose --dump-scene " + At("menu.json"));
  ASSERT_EQ(watched.exitStatus, 0) << watched.err;
  EXPECT_THAT(watched.err, HasSubstr("replay: back to the game after replay"));
  EXPECT_EQ(Listing(data_), before);
  const nlohmann::json menu = nlohmann::json::parse(ReadWholeFile(folder_ / "menu.json"));
  const std::string panel = "Canvas/SettingsScreen/Panel/";
  EXPECT_EQ(FieldsIn(menu, panel + "MusicValue", "Text")["text"], "80%");
  EXPECT_EQ(FieldsIn(menu, panel + "EffectsValue", "Text")["text"], "90%");
  EXPECT_EQ(FieldsIn(menu, panel + "HighResButton", "Button")["interactable"], false) << "HIGH is the live choice";
  EXPECT_EQ(FieldsIn(menu, panel + "LowResButton", "Button")["interactable"], true);
  EXPECT_EQ(FieldsIn(menu, panel + "ShadowOnButton", "Button")["interactable"], false) << "shadows are on";
}

// Seed 2: wrecked at 23.2 s with 257 cash. The +100 CASH advert is watched on the game-over screen,
// then the run's REPLAY: the recorded taps on the reward controls show no advert and grant nothing
// in the replay, and the way back leaves the one reward banked and no reward window open.
TEST_F(ReplayBinaryTest, ARewardWatchedBeforeAReplayIsNeitherShownNorGrantedAgainInIt) {
  std::ofstream(folder_ / "reward.txt")
      << "30.2 press CloseAdButton\n32.2 press RewardCashButton\n41.2 press CloseAdButton\n"
         "42.2 press RewardOkButton\n43.2 press ReplayButton\n"
         "46.2 press ReplayBackButton\n";
  const CommandRun run =
      Run("--headless --scene GameScene --seed 2 --input " + At("reward.txt") + " --seconds 51 --verbose --report " +
          At("report.json") + " --dump-scene " + At("scene.json"));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("replay: back to the game after replay the run just lost"));
  const nlohmann::json state = nlohmann::json::parse(ReadWholeFile(folder_ / "report.json"))["state"];
  EXPECT_EQ(state["services"]["rewardedShown"], 1);
  EXPECT_EQ(state["services"]["rewardsGranted"], 1);
  EXPECT_EQ(state["bank"], 257 + 100);
  const nlohmann::json scene = nlohmann::json::parse(ReadWholeFile(folder_ / "scene.json"));
  EXPECT_EQ(FieldsIn(scene, "Canvas/GameOverScreen/Panel/Bank", "Text")["text"], "Bank : 357");
  const nlohmann::json window = FieldsIn(scene, "Canvas/RewardAdCompleteWindow", "RewardCompleteWindow");
  ASSERT_FALSE(window.is_null());
  EXPECT_EQ(ActiveIn(scene, "Canvas/RewardAdCompleteWindow"), false);
}

// What is the player's to press in a run (pause, camera, song, brake) is not drawn over its replay,
// whose taps go to the replay's own controls: the live run's picture shows them, its replay's the
// town behind them.
TEST_F(ReplayBinaryTest, AReplayOnScreenDrawsNoneOfTheRunsOwnControls) {
  const std::string content = " --content '" + CheapGraphicsContent(folder_).string() + "' ";
  ASSERT_EQ(
      Run("--offscreen --scene GameScene --seed 2" + content + "--screenshot " + At("live.png") + " --at 1").exitStatus,
      0);
  const CommandRun replay = Run("--offscreen --replay " + At("data/replays/run-000001.replay") + content +
                                "--screenshot " + At("replay.png") + " --at 1");
  ASSERT_EQ(replay.exitStatus, 0) << replay.err;
  const PngImage live = PngImage::Read(folder_ / "live.png"), replayed = PngImage::Read(folder_ / "replay.png");
  ASSERT_EQ(live.width, 820) << "the lowest resolution, half the full frame";
  ASSERT_EQ(replayed.width, live.width);
  ASSERT_EQ(replayed.height, live.height);
  // The mean over a box of the largest channel difference, in levels of 255.
  const auto difference = [&](int left, int top, int right, int bottom) {
    double total = 0;
    int count = 0;
    for (int y = top / 2; y < bottom / 2; ++y) {
      for (int x = left / 2; x < right / 2; ++x) {
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(live.width) + static_cast<std::size_t>(x)) * 4;
        int most = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
          most = std::max(most, std::abs(live.rgba[at + channel] - replayed.rgba[at + channel]));
        }
        total += most;
        ++count;
      }
    }
    return total / count;
  };
  struct Box {
    const char* what;
    int left, top, right, bottom;  // pixels of the full 1640 x 740 frame from its top left
    bool drawnLiveOnly;
  };
  const Box boxes[] = {{"pause", 20, 29, 139, 139, true},           {"camera", 152, 29, 382, 139, true},
                       {"song", 1193, 29, 1365, 139, true},         {"brake", 1380, 29, 1600, 180, true},
                       {"time and cash", 605, 16, 970, 185, false}, {"vehicle", 760, 310, 860, 390, false}};
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.what);
    const double differs = difference(box.left, box.top, box.right, box.bottom);
    if (box.drawnLiveOnly) {
      EXPECT_GT(differs, 15);
    } else {
      EXPECT_LT(differs, 2);
    }
  }
}

// The run was paused from 1 s to 3 s of its 4: the replay on screen passes the paused stretch at
// once, drawing no frame of the pause screen.
TEST_F(ReplayBinaryTest, AReplayOnScreenPassesItsPausedStretchAtOnce) {
  std::ofstream(folder_ / "pause.txt") << "1 press PauseButton\n3 press ResumeButton\n";
  const std::string content = " --content '" + CheapGraphicsContent(folder_).string() + "' ";
  ASSERT_EQ(
      Run("--headless --scene GameScene --seed 2 --input " + At("pause.txt") + " --seconds 4" + content).exitStatus, 0);
  const CommandRun replay =
      Run("--offscreen --replay " + At("data/replays/run-000001.replay") + content + "--report " + At("report.json"));
  ASSERT_EQ(replay.exitStatus, 0) << replay.err;
  EXPECT_THAT(replay.out, HasSubstr("reproduced exactly"));
  const nlohmann::json state = nlohmann::json::parse(ReadWholeFile(folder_ / "report.json"))["state"];
  const int frames = 4 * 59, paused = 2 * 59;
  EXPECT_LE(state["render"]["framesDrawn"].get<int>(), frames - paused + 3);
  EXPECT_GE(state["render"]["framesDrawn"].get<int>(), frames - paused - 3);
}

}  // namespace
}  // namespace ravelmoor::testing
