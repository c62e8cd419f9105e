#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/SaveDataCodec.h"
#include "persistence/SaveFile.h"
#include "tests/support/SaveFixture.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("save"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path SavePath() const { return folder_ / "Ravelmoor.dat"; }
  // The names in the folder, so a failure shows what was left behind.
  std::string Listing() const {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names += entry.path().filename().string() + " ";
    return names;
  }

  std::filesystem::path folder_;
};

TEST_F(SaveFileTest, WriteThenReadGivesBackTheRecordAndLeavesOnlyTheFile) {
  const SaveFile file(SavePath());
  ASSERT_EQ(file.Write(GoodSaveData()), "");
  EXPECT_EQ(ReadBytes(SavePath()), GoodSaveBytes());
  EXPECT_EQ(Listing(), "Ravelmoor.dat ");
  const SaveFile::ReadResult read = file.Read();
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(*read.data, GoodSaveData());
  EXPECT_FALSE(read.missing);
  EXPECT_EQ(read.error, "");
}

TEST_F(SaveFileTest, NoFileIsAFirstLaunchNotAnError) {
  const SaveFile::ReadResult read = SaveFile(SavePath()).Read();
  EXPECT_FALSE(read.data);
  EXPECT_TRUE(read.missing);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(Listing(), "");
}

TEST_F(SaveFileTest, ASaveInterruptedBeforeItsMoveLeavesThePreviousFileLoadable) {
  const SaveFile file(SavePath());
  ASSERT_EQ(file.Write(GoodSaveData()), "");
  // The process died while writing the next save: half of it sits under the temporary name.
  SaveData next = GoodSaveData();
  next.currency = 99999;
  const Bytes nextBytes = SaveDataCodec::Encode(next);
  WriteBytes(file.TemporaryPath(), Bytes(nextBytes.begin(), nextBytes.begin() + 300));

  const SaveFile::ReadResult read = file.Read();
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(*read.data, GoodSaveData());

  ASSERT_EQ(file.Write(next), "");
  EXPECT_EQ(ReadBytes(SavePath()), nextBytes);
  EXPECT_FALSE(std::filesystem::exists(file.TemporaryPath())) << Listing();
}

TEST_F(SaveFileTest, UnreadableFileNamesFileAndOffsetAndIsKeptOnceBeforeTheNextSaveReplacesIt) {
  const SaveFile file(SavePath());
  Bytes broken = GoodSaveBytes();
  broken.resize(400);
  WriteBytes(SavePath(), broken);

  const SaveFile::ReadResult read = file.Read();
  EXPECT_FALSE(read.data);
  EXPECT_FALSE(read.missing);
  EXPECT_THAT(read.error, StartsWith(SavePath().string() + ": byte "));
  EXPECT_THAT(read.error, HasSubstr("past the end of the file"));
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(1)), broken);
  // The game loads twice at start-up; the same broken file is kept once.
  EXPECT_FALSE(file.Read().data);
  EXPECT_FALSE(std::filesystem::exists(file.KeptCopyPath(2))) << Listing();

  ASSERT_EQ(file.Write(GoodSaveData()), "");
  EXPECT_EQ(ReadBytes(SavePath()), GoodSaveBytes());
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(1)), broken);

  // A later, different broken file goes to the next name and leaves the first copy alone.
  const Bytes otherBroken = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  WriteBytes(SavePath(), otherBroken);
  EXPECT_FALSE(file.Read().data);
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(1)), broken);
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(2)), otherBroken);
  EXPECT_EQ(file.KeptCopyPath(2).filename(), "Ravelmoor.dat.unreadable.2");
}

TEST_F(SaveFileTest, KeepsNineCopiesAtMost) {
  const SaveFile file(SavePath());
  for (int copy = 1; copy <= 10; ++copy) {
    WriteBytes(SavePath(), Bytes(static_cast<std::size_t>(copy), 0xee));
    EXPECT_FALSE(file.Read().data);
  }
  for (int copy = 1; copy <= 9; ++copy) {
    EXPECT_EQ(ReadBytes(file.KeptCopyPath(copy)).size(), static_cast<std::size_t>(copy)) << "copy " << copy;
  }
  EXPECT_FALSE(std::filesystem::exists(file.KeptCopyPath(10))) << Listing();
}

TEST_F(SaveFileTest, InspectNeverKeepsACopy) {
  WriteBytes(SavePath(), {0x05});
  const SaveFile file(SavePath());
  EXPECT_THAT(file.Inspect().error, HasSubstr("byte 0: not a save stream"));
  EXPECT_EQ(Listing(), "Ravelmoor.dat ");
}

TEST_F(SaveFileTest, OversizedFileIsRejectedWithoutReadingIt) {
  WriteBytes(SavePath(), Bytes((1 << 20) + 1, 0));
  const SaveFile::ReadResult read = SaveFile(SavePath()).Read();
  EXPECT_FALSE(read.data);
  EXPECT_THAT(read.error, HasSubstr("byte 1048576: the file is 1048577 bytes, more than the 1048576"));
}

TEST_F(SaveFileTest, FailuresToWriteReadOrRemoveSayWhatAndWhere) {
  const SaveFile inMissingFolder(folder_ / "gone" / "Ravelmoor.dat");
  EXPECT_THAT(inMissingFolder.Write(GoodSaveData()), HasSubstr("cannot create " + (folder_ / "gone").string()));

  std::filesystem::create_directories(SavePath());  // a folder where the file should be
  const SaveFile blocked(SavePath());
  EXPECT_THAT(blocked.Write(GoodSaveData()), HasSubstr("cannot move the new save over " + SavePath().string()));
  EXPECT_FALSE(std::filesystem::exists(blocked.TemporaryPath())) << Listing();
  const SaveFile::ReadResult read = blocked.Read();
  EXPECT_FALSE(read.data);
  EXPECT_FALSE(read.missing);
  EXPECT_THAT(read.error, HasSubstr(SavePath().string()));
  EXPECT_THAT(blocked.Remove(), HasSubstr("cannot remove " + SavePath().string()));
}

TEST_F(SaveFileTest, RemoveDeletesTheFileAndAMissingFileIsNoError) {
  const SaveFile file(SavePath());
  ASSERT_EQ(file.Write(GoodSaveData()), "");
  EXPECT_EQ(file.Remove(), "");
  EXPECT_TRUE(file.Read().missing);
  EXPECT_EQ(file.Remove(), "");
}

}  // namespace
}  // namespace ravelmoor::testing
