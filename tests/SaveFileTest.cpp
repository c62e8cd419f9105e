#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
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

std::string WriteError(const SaveFile& file, const SaveData& data) { return file.Write(data).error; }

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
  ASSERT_EQ(WriteError(file, GoodSaveData()), "");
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
  ASSERT_EQ(WriteError(file, GoodSaveData()), "");
  // The process died while writing the next save: half of it sits under the temporary name.
  SaveData next = GoodSaveData();
  next.currency = 99999;
  const Bytes nextBytes = SaveDataCodec::Encode(next);
  WriteBytes(file.TemporaryPath(), Bytes(nextBytes.begin(), nextBytes.begin() + 300));

  const SaveFile::ReadResult read = file.Read();
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(*read.data, GoodSaveData());

  ASSERT_EQ(WriteError(file, next), "");
  EXPECT_EQ(ReadBytes(SavePath()), nextBytes);
  EXPECT_FALSE(std::filesystem::exists(file.TemporaryPath())) << Listing();
}

// Whatever holds the temporary name is replaced: a save never waits on a pipe there, nor writes
// through a link into another file.
TEST_F(SaveFileTest, ASaveTakesTheTemporaryNameAfreshWhateverSitsThere) {
  const SaveFile file(SavePath());
  const std::filesystem::path outside = folder_ / "someone-elses.txt";
  struct Case {
    const char* what;
    void (*plant)(const std::filesystem::path& temporary, const std::filesystem::path& outside);
  };
  const Case cases[] = {
      {"a named pipe", [](const auto& temporary, const auto&) { ASSERT_EQ(::mkfifo(temporary.c_str(), 0644), 0); }},
      {"a link to another file",
       [](const auto& temporary, const auto& outside) { std::filesystem::create_symlink(outside, temporary); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(outside, {'k', 'e', 'e', 'p'});
    std::filesystem::remove(file.TemporaryPath());
    c.plant(file.TemporaryPath(), outside);
    std::future<std::string> write = std::async(std::launch::async, [&] { return WriteError(file, GoodSaveData()); });
    if (write.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      // A reader lets the blocked open return, and stays until the save is done with the pipe.
      const int reader = ::open(file.TemporaryPath().c_str(), O_RDONLY | O_NONBLOCK);
      write.wait();
      ::close(reader);
      ADD_FAILURE() << "the save waited on what sat at its temporary name";
      continue;
    }
    EXPECT_EQ(write.get(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath()))) << Listing();
    EXPECT_EQ(ReadBytes(SavePath()), GoodSaveBytes());
    EXPECT_EQ(ReadBytes(outside), Bytes({'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.TemporaryPath()))) << Listing();
  }
}

TEST_F(SaveFileTest, AnUnreadableFileIsMovedAsideBeforeTheNextSaveAndNeverWrittenOver) {
  const SaveFile file(SavePath());
  Bytes broken = GoodSaveBytes();
  broken.resize(400);
  WriteBytes(SavePath(), broken);

  const SaveFile::ReadResult read = file.Read();
  EXPECT_FALSE(read.data);
  EXPECT_FALSE(read.missing);
  EXPECT_THAT(read.error, StartsWith(SavePath().string() + ": byte "));
  EXPECT_THAT(read.error, HasSubstr("past the end of the file"));
  EXPECT_THAT(read.error, HasSubstr("moved to " + file.KeptCopyPath(1).string()));
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(1)), broken);
  EXPECT_FALSE(std::filesystem::exists(SavePath())) << Listing();
  // The game loads twice at start-up: the second load finds no file, as on a first launch.
  EXPECT_TRUE(file.Read().missing);

  ASSERT_EQ(WriteError(file, GoodSaveData()), "");
  EXPECT_EQ(ReadBytes(SavePath()), GoodSaveBytes());
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(1)), broken);

  // A later broken file goes to the next name and leaves the first copy alone, also when a
  // save comes before any load.
  const Bytes otherBroken = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  WriteBytes(SavePath(), otherBroken);
  ASSERT_EQ(WriteError(file, GoodSaveData()), "");
  EXPECT_EQ(ReadBytes(SavePath()), GoodSaveBytes());
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(1)), broken);
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(2)), otherBroken);
  EXPECT_EQ(file.KeptCopyPath(2).filename(), "Ravelmoor.dat.unreadable.2");
}

// A move needs no space and takes a file of any size whole.
TEST_F(SaveFileTest, AnOversizedFileIsMovedAsideWhole) {
  const Bytes huge((3 << 20) + 5, 0x5a);
  WriteBytes(SavePath(), huge);
  const SaveFile file(SavePath());
  const SaveFile::ReadResult read = file.Read();
  EXPECT_FALSE(read.data);
  EXPECT_THAT(read.error, HasSubstr("byte 1048576: the file is 3145733 bytes, more than the 1048576"));
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(1)), huge);
  EXPECT_FALSE(std::filesystem::exists(SavePath())) << Listing();
}

TEST_F(SaveFileTest, KeepsTheNewestTenCopies) {
  const SaveFile file(SavePath());
  for (int copy = 1; copy <= 13; ++copy) {
    WriteBytes(SavePath(), Bytes(static_cast<std::size_t>(copy), 0xee));
    EXPECT_FALSE(file.Read().data);
  }
  for (int copy = 1; copy <= 3; ++copy) EXPECT_FALSE(std::filesystem::exists(file.KeptCopyPath(copy))) << Listing();
  for (int copy = 4; copy <= 13; ++copy) {
    EXPECT_EQ(ReadBytes(file.KeptCopyPath(copy)).size(), static_cast<std::size_t>(copy)) << "copy " << copy;
  }
  // Numbering goes on from the newest, whatever was removed by hand in between.
  std::filesystem::remove(file.KeptCopyPath(13));
  std::filesystem::remove(file.KeptCopyPath(5));
  WriteBytes(SavePath(), Bytes(14, 0xee));
  EXPECT_FALSE(file.Read().data);
  EXPECT_EQ(ReadBytes(file.KeptCopyPath(13)).size(), 14u) << Listing();
}

// Whatever names stand in the folder, a damaged save still goes aside and the next save is made.
TEST_F(SaveFileTest, CopiesAtTheTopOfTheNumberingNeverStopASave) {
  const SaveFile file(SavePath());
  const struct {
    std::vector<int> standing;
    int expectedCopy;
  } cases[] = {{{999'999'999}, 1}, {{1, 2, 999'999'999}, 3}, {{1, 3, 999'999'998, 999'999'999}, 2}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    for (const int number : c.standing) WriteBytes(file.KeptCopyPath(number), Bytes(1, 0xaa));
    const Bytes broken(7, 0xee);
    WriteBytes(SavePath(), broken);

    const SaveFile::ReadResult read = file.Read();
    EXPECT_EQ(read.keepError, "") << Listing();
    EXPECT_EQ(read.keptAs, file.KeptCopyPath(c.expectedCopy)) << Listing();
    EXPECT_EQ(ReadBytes(file.KeptCopyPath(c.expectedCopy)), broken);
    EXPECT_EQ(WriteError(file, GoodSaveData()), "") << Listing();
    EXPECT_TRUE(file.Read().data) << Listing();
    for (const int number : c.standing) EXPECT_TRUE(std::filesystem::exists(file.KeptCopyPath(number))) << number;
  }
}

// Where the file cannot be moved (here its kept name would be longer than a file name may be),
// it stays where it is and no save replaces it.
TEST_F(SaveFileTest, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
  const SaveFile file(folder_ / std::string(245, 'r'));
  const Bytes broken = {'h', 'a', 'l', 'f', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  WriteBytes(file.Path(), broken);
  const SaveFile::ReadResult read = file.Read();
  EXPECT_FALSE(read.data);
  EXPECT_THAT(read.error, HasSubstr("could not be moved aside"));
  EXPECT_EQ(ReadBytes(file.Path()), broken);

  EXPECT_THAT(WriteError(file, GoodSaveData()), HasSubstr("not saving over it"));
  EXPECT_EQ(ReadBytes(file.Path()), broken);
  EXPECT_FALSE(std::filesystem::exists(file.TemporaryPath())) << Listing();
}

// A FIFO (or a device) where the file should be: opening it must not wait for a writer.
TEST_F(SaveFileTest, ANamedPipeIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(SavePath().c_str(), 0644), 0);
  const SaveFile file(SavePath());
  for (bool keep : {true, false}) {
    std::future<SaveFile::ReadResult> read =
        std::async(std::launch::async, [&] { return keep ? file.Read() : file.Inspect(); });
    if (read.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      // Lets the blocked open return, so the test ends.
      ::close(::open(SavePath().c_str(), O_WRONLY | O_NONBLOCK));
      FAIL() << "reading a FIFO waited for a writer";
    }
    const SaveFile::ReadResult result = read.get();
    EXPECT_FALSE(result.data);
    EXPECT_FALSE(result.missing);
    EXPECT_THAT(result.error, HasSubstr("not a regular file"));
  }
}

TEST_F(SaveFileTest, InspectNeverKeepsACopy) {
  WriteBytes(SavePath(), {0x05});
  const SaveFile file(SavePath());
  EXPECT_THAT(file.Inspect().error, HasSubstr("byte 0: not a save stream"));
  EXPECT_EQ(Listing(), "Ravelmoor.dat ");
}

TEST_F(SaveFileTest, FailuresToWriteReadOrRemoveSayWhatAndWhere) {
  const SaveFile inMissingFolder(folder_ / "gone" / "Ravelmoor.dat");
  EXPECT_THAT(WriteError(inMissingFolder, GoodSaveData()), HasSubstr("cannot create " + (folder_ / "gone").string()));

  std::filesystem::create_directories(SavePath());  // a folder where the file should be
  const SaveFile blocked(SavePath());
  EXPECT_THAT(WriteError(blocked, GoodSaveData()), HasSubstr("cannot move the new save over " + SavePath().string()));
  EXPECT_FALSE(std::filesystem::exists(blocked.TemporaryPath())) << Listing();
  const SaveFile::ReadResult read = blocked.Read();
  EXPECT_FALSE(read.data);
  EXPECT_FALSE(read.missing);
  EXPECT_THAT(read.error, HasSubstr(SavePath().string()));
  EXPECT_THAT(blocked.Remove(), HasSubstr("cannot remove " + SavePath().string()));
}

TEST_F(SaveFileTest, RemoveDeletesTheFileAndAMissingFileIsNoError) {
  const SaveFile file(SavePath());
  ASSERT_EQ(WriteError(file, GoodSaveData()), "");
  EXPECT_EQ(file.Remove(), "");
  EXPECT_TRUE(file.Read().missing);
  EXPECT_EQ(file.Remove(), "");
}

}  // namespace
}  // namespace ravelmoor::testing
