#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/MusicFolder.h"
#include "platform/render/PictureLibrary.h"
#include "tests/support/CheapGraphicsContent.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// The game as a phone carries it: its content, music and pictures packed in one zip archive under
// assets/, the executable copied to a folder with nothing beside it, so that no build-tree folder
// can stand in for a file the archive fails to give.
class GameBinaryArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("archive");
    const std::filesystem::path bin = folder_ / "game" / "bin";
    std::filesystem::create_directories(bin);
    game_ = bin / "ravelmoor";
    std::filesystem::copy_file(RAVELMOOR_GAME_FILE, game_);
    std::filesystem::permissions(game_, std::filesystem::perms::owner_all);

    const std::filesystem::path assets = folder_ / "stage" / "assets";
    const auto copy = std::filesystem::copy_options::recursive;
    std::filesystem::create_directories(assets);
    std::filesystem::copy(RAVELMOOR_CONTENT_DIR, assets / "content", copy);
    // The loose game plays the same content beside it; the pictures it takes are drawn cheaply.
    UseCheapGraphics(assets / "content");
    looseContent_ = "--content '" + CheapGraphicsContent(folder_ / "loose-files").string() + "' ";
    std::filesystem::copy(FindMusicFolder(), assets / "music", copy);
    std::filesystem::create_directories(assets / "pictures");
    for (const auto& entry : std::filesystem::directory_iterator(PictureLibrary::FindFolder())) {
      if (entry.path().extension() == ".png") std::filesystem::copy(entry.path(), assets / "pictures");
    }
    archive_ = folder_ / "ravelmoor.zip";
    const CommandRun zip = RunCommand(
        "cd '" + (folder_ / "stage").string() + "' && cmake -E tar cf '" + archive_.string() + "' --format=zip assets",
        folder_);
    ASSERT_EQ(zip.exitStatus, 0) << zip.err;
    std::filesystem::remove_all(folder_ / "stage");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Each run in a data folder of its own, so that one's saved progress does not change another's.
  CommandRun Run(const std::string& game, const std::string& data, const std::string& arguments) {
    return RunCommand(game + " --data-dir '" + (folder_ / data).string() + "' " + arguments, folder_);
  }
  // The copy, started as the build's own game is (through the emulator in a cross build).
  std::string Copy() const { return RAVELMOOR_BINARY_LAUNCHER + game_.string(); }
  std::string FromArchive() const { return "--content-root '" + archive_.string() + "' "; }

  std::filesystem::path folder_, game_, archive_;
  std::string looseContent_;
};

TEST_F(GameBinaryArchiveTest, PlaysAndPicturesFromOneZipArchive) {
  const CommandRun alone = Run(Copy(), "alone", "--headless --seconds 1");
  EXPECT_NE(alone.exitStatus, 0) << "with nothing beside it, the game has no content";
  EXPECT_THAT(alone.err, HasSubstr("no content folder beside the executable"));

  const CommandRun journey = Run(Copy(), "journey", FromArchive() + "--headless --autopilot --seconds 120 --report -");
  ASSERT_EQ(journey.exitStatus, 0) << journey.err;
  const nlohmann::json report = nlohmann::json::parse(journey.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << journey.out;
  EXPECT_EQ(report["log"]["warning"], 0) << journey.err;
  EXPECT_EQ(report["log"]["error"], 0) << journey.err;

  // The place's picture behind the screen and every label's font come from the archive.
  const std::string shot = "--offscreen --scene Environments --at 1 --screenshot ";
  ASSERT_EQ(Run(Copy(), "packed", FromArchive() + shot + "'" + (folder_ / "packed.png").string() + "'").exitStatus, 0);
  ASSERT_EQ(Run(RAVELMOOR_GAME_BINARY, "loose", looseContent_ + shot + "'" + (folder_ / "loose.png").string() + "'")
                .exitStatus,
            0);
  EXPECT_EQ(ReadWholeFile(folder_ / "packed.png"), ReadWholeFile(folder_ / "loose.png"));
  // So does a house advert's picture, on the garage's free-cash advert.
  const std::filesystem::path script = folder_ / "advert.txt";
  std::ofstream(script) << "1.2 press RewardCashButton\n";
  const std::string advert =
      "--offscreen --scene Garage --seed 2 --input '" + script.string() + "' --at 1.5 --screenshot ";
  ASSERT_EQ(
      Run(Copy(), "packed", FromArchive() + advert + "'" + (folder_ / "packed-advert.png").string() + "'").exitStatus,
      0);
  ASSERT_EQ(
      Run(RAVELMOOR_GAME_BINARY, "loose", looseContent_ + advert + "'" + (folder_ / "loose-advert.png").string() + "'")
          .exitStatus,
      0);
  EXPECT_TRUE(ReadWholeFile(folder_ / "packed-advert.png") == ReadWholeFile(folder_ / "loose-advert.png"))
      << "the advert from the archive looks as the one from the loose files";

  const CommandRun packedSounds =
      Run(Copy(), "packed", FromArchive() + "--export-sounds '" + (folder_ / "packed-sounds").string() + "'");
  ASSERT_EQ(packedSounds.exitStatus, 0) << packedSounds.err;
  ASSERT_EQ(
      Run(RAVELMOOR_GAME_BINARY, "loose", "--export-sounds '" + (folder_ / "loose-sounds").string() + "'").exitStatus,
      0);
  const std::string music = ReadWholeFile(folder_ / "packed-sounds" / "RunMusicA.wav");
  EXPECT_GT(music.size(), 1000000u);
  EXPECT_EQ(music, ReadWholeFile(folder_ / "loose-sounds" / "RunMusicA.wav"));

  const CommandRun packedHash = Run(Copy(), "packed", FromArchive() + "--content-hash GameScene");
  EXPECT_EQ(packedHash.exitStatus, 0) << packedHash.err;
  EXPECT_EQ(packedHash.out, Run(RAVELMOOR_GAME_BINARY, "loose", looseContent_ + "--content-hash GameScene").out)
      << "a replay recorded on the loose files plays on the packed ones";
}

}  // namespace
}  // namespace ravelmoor::testing
