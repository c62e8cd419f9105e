#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/ByteWriter.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "replay/StateHash.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A small replay of three frames: the first gives the whole input, the others only the time.
Replay SmallReplay(float score) {
  Replay replay;
  replay.gameVersion = "0.1.0";
  replay.scene = "GameScene";
  replay.seed = 7;
  replay.contentHash = 0x1234;
  replay.recordedAt = 1800000000;
  replay.start.clock.unscaledTime = 2.5;
  replay.start.random = {11, 13};
  replay.start.saveRecord = {1, 2, 3};
  ByteWriter out(replay.frames);
  out.U8(1 | 2 | 16 | 32);
  out.F64(1.0 / 59);
  out.U8(63);
  for (int i = 0; i < 2; ++i) out.VarUint(0);
  for (int i = 0; i < 6; ++i) out.VarInt(0);
  out.F32(0);
  out.F32(0);
  out.VarUint(1640);
  out.VarUint(740);
  out.U8(0);
  out.U8(1);
  out.F64(1.0 / 60);
  replay.frameCount = 3;
  replay.checkpoints = {{1, 99}, {2, 100}};
  replay.final.score = score;
  replay.final.cash = 1357;
  replay.final.policeWrecked = 2;
  return replay;
}

std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
  bytes.resize(bytes.size() - 8);
  const std::uint64_t checksum = StateHash::Of(bytes);
  ByteWriter(bytes).U64(checksum);
  return bytes;
}

TEST(ReplayFileTest, AWrittenReplayReadsBackTheSame) {
  const std::filesystem::path folder = FreshTestFolder("replay-file");
  const Replay replay = SmallReplay(61.5f);
  ASSERT_EQ(ReplayFile::Write(folder / "a.replay", replay), "");
  EXPECT_FALSE(std::filesystem::exists(folder / "a.replay.writing"));
  const ReplayFile::ReadResult read = ReplayFile::Read(folder / "a.replay");
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(ReplayFile::Encode(*read.replay), ReplayFile::Encode(replay));
  EXPECT_EQ(read.replay->start.clock.unscaledTime, 2.5);
  EXPECT_EQ(read.replay->checkpoints.back().frame, 2u);
  EXPECT_EQ(read.replay->final, replay.final);
  std::filesystem::remove_all(folder);
}

TEST(ReplayFileTest, ADamagedOrForeignFileIsRefusedWithWhatIsWrong) {
  const std::vector<std::uint8_t> good = ReplayFile::Encode(SmallReplay(10));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  std::vector<std::uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  std::vector<std::uint8_t> magic = good;
  magic[0] = 'X';
  std::vector<std::uint8_t> version = good;
  version[8] = 9;
  // A length far beyond the file, the checksum made right so that the length itself is read.
  std::vector<std::uint8_t> hugeCount = good;
  const std::uint8_t saveRecord[] = {3, 1, 2, 3};
  const auto at = std::search(hugeCount.begin(), hugeCount.end(), std::begin(saveRecord), std::end(saveRecord));
  ASSERT_NE(at, hugeCount.end());
  *at = 0xff;
  hugeCount.insert(at + 1, {0xff, 0xff, 0x0f});
  hugeCount = Resealed(hugeCount);
  const Case cases[] = {
      {"empty", {}, "byte 0: the file is empty"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), "the checksum does not match"},
      {"a flipped byte", flipped, "the checksum does not match the contents: the file is damaged"},
      {"another file's start", magic, "byte 0: not a Ravelmoor replay"},
      {"a later format", version, "byte 8: replay format 9 is not the one this game reads (1)"},
      {"a length beyond the file", hugeCount, "save record count 33554431 is more than the file can hold"},
  };
  const std::filesystem::path folder = FreshTestFolder("replay-file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = folder / "bad.replay";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    const ReplayFile::ReadResult read = ReplayFile::Read(file);
    EXPECT_FALSE(read.replay);
    EXPECT_THAT(read.error, StartsWith(file.string() + ": byte "));
    EXPECT_THAT(read.error, HasSubstr(c.expected));
    // Only looked at: the file is as it was and nothing was added beside it.
    EXPECT_EQ(ReadWholeFile(file), std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  }
  std::filesystem::remove_all(folder);
}

TEST(ReplayLibraryTest, KeepsTheNewestTenAndTheBestRun) {
  const std::filesystem::path folder = FreshTestFolder("replay-library");
  const ReplayLibrary library(ReplayLibrary::FolderIn(folder));
  std::ofstream(folder / "notes.txt") << "mine";
  const float scores[] = {30, 50, 20, 45, 10, 10, 10, 10, 10, 10, 10, 12};
  for (float score : scores) {
    const ReplayLibrary::StoreResult stored = library.Store(SmallReplay(score));
    EXPECT_EQ(stored.error, "");
    EXPECT_TRUE(stored.warnings.empty());
    EXPECT_EQ(stored.best, score == 30 || score == 50);
  }
  const std::vector<std::filesystem::path> runs = library.NewestRuns();
  ASSERT_EQ(runs.size(), 10u);
  EXPECT_EQ(runs.front().filename(), "run-000012.replay");
  EXPECT_EQ(runs.back().filename(), "run-000003.replay");
  EXPECT_EQ(ReplayFile::Read(library.BestPath()).replay->final.score, 50);
  EXPECT_EQ(library.AllReplays().size(), 11u);
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));

  // A best run that cannot be read is kept aside, not thrown away, and the next run is the best.
  std::ofstream(library.BestPath(), std::ios::trunc) << "garbage";
  const ReplayLibrary::StoreResult stored = library.Store(SmallReplay(1));
  EXPECT_TRUE(stored.best);
  ASSERT_EQ(stored.warnings.size(), 1u);
  EXPECT_THAT(stored.warnings[0], HasSubstr("best.replay: byte 0: not a Ravelmoor replay"));
  EXPECT_EQ(ReadWholeFile(library.BestPath().string() + ".unreadable"), "garbage");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
