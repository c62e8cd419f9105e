#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/CommandRun.h"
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
  EXPECT_EQ(ReadWholeFile(replay), ReadWholeFile(data_ / "replays" / "best.replay"));
  const std::vector<std::string> before = Listing(data_);

  const CommandRun played =
      Run("--headless --replay " + At("data/replays/run-000001.replay") + " --report " + At("played.json"));
  EXPECT_EQ(played.exitStatus, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("3540 frames, 60 state hashes checked: reproduced exactly"));
  EXPECT_EQ(StateIn("played.json"), StateIn("recorded.json"));
  // Nothing saved, no replay of the replay, the save file byte for byte as it was.
  EXPECT_EQ(Listing(data_), before);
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
  std::filesystem::copy(RAVELMOOR_CONTENT_DIR, folder_ / "content", std::filesystem::copy_options::recursive);
  std::ofstream(folder_ / "content" / "data" / "Statistics.json", std::ios::app) << " ";
  const std::vector<std::string> before = Listing(data_);
  struct Case {
    std::string arguments;
    std::string expected;
  };
  const Case cases[] = {
      {"--replay " + At("cut.replay"), "--replay: " + At("cut.replay") + ": byte "},
      {"--replay " + At("empty.replay"), "--replay: " + At("empty.replay") + ": byte 0: the file is empty\n"},
      {"--replay " + At("flipped.replay"),
       "--replay: " + At("flipped.replay") + ": byte " + std::to_string(bytes.size() - 8) +
           ": the checksum does not match the contents: the file is damaged or cut short\n"},
      {"--replay " + At("missing.replay"),
       "--replay: cannot open " + At("missing.replay") + ": No such file or directory\n"},
      {"--content " + At("content") + " --replay " + good.string(),
       "--replay: " + good.string() + ": recorded with other content than is installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandRun run = Run("--headless " + c.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, StartsWith(c.expected));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Listing(data_), before);
  }
}

TEST_F(ReplayBinaryTest, AMomentOfAReplayCanBePictured) {
  ASSERT_EQ(Run("--headless --scene GameScene --autopilot --seed 2 --seconds 3").exitStatus, 0);
  const CommandRun shot = Run("--offscreen --replay " + At("data/replays/run-000001.replay") + " --screenshot " +
                              At("shot.png") + " --at 2");
  EXPECT_EQ(shot.exitStatus, 0) << shot.err;
  EXPECT_THAT(shot.out, HasSubstr("stopped before the end"));
  EXPECT_GT(std::filesystem::file_size(folder_ / "shot.png"), 1000u);
}

// A journey through the whole game keeps its runs' replays, and each plays back as it ran; the
// bot's look at its second run's replay (REPLAY, the orbit camera at 2x, BACK) came back to the
// game-over screen exactly as it stood.
TEST_F(ReplayBinaryTest, EveryReplayOfAJourneyPlaysBackAsItRan) {
  // Seed 7: a journey whose second run ends with time left to watch it.
  const CommandRun journey = Run("--headless --autopilot --seed 7 --seconds 140 --verbose");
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

}  // namespace
}  // namespace ravelmoor::testing
