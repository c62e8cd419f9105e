/*
 * Writes a small content tree, packs a copy of it with CMake's own archiver, and checks that
 * InstalledFiles answers alike for both. Each test starts from a freshly built folder that
 * TearDown removes, so a test may add files of its own. One test runs the same questions over the
 * two roots; the other collects paths that must be refused and matches the reason given in the
 * error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/InstalledFiles.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// A small tree loose in a folder and the same tree packed in a zip archive under assets/, as a
// phone's package packs it: what is read must not depend on which.
class InstalledFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("installed");
    loose_ = folder_ / "loose";
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"content/project.json", R"({"firstScene": "A"})"},
             {"content/templates/B.json", "{}"},
             {"content/templates/deep/A.json", "[1, 2]"},
             {"content/empty.json", ""},
         }) {
      std::filesystem::create_directories((loose_ / name).parent_path());
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the tree is copied and packed below.
      std::ofstream(loose_ / name, std::ios::binary) << text;
    }
    std::filesystem::create_directories(folder_ / "stage" / "assets");
    std::filesystem::copy(loose_ / "content", folder_ / "stage" / "assets" / "content",
                          std::filesystem::copy_options::recursive);
    packed_ = folder_ / "packed.zip";
    // The archiver runs from inside stage, so entry names begin with assets/ and hold nothing of
    // the test folder's own path.
    const CommandRun zip = RunCommand(
        "cd '" + (folder_ / "stage").string() + "' && cmake -E tar cf '" + packed_.string() + "' --format=zip assets",
        folder_);
    ASSERT_EQ(zip.exitStatus, 0) << zip.err;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_, loose_, packed_;
};

TEST_F(InstalledFilesTest, APackedTreeReadsAsTheLooseOne) {
  // The packed root goes on through the zip file as if it were a folder:
  // packed.zip/assets/content.
  for (const std::filesystem::path& content : {loose_ / "content", packed_ / "assets" / "content"}) {
    SCOPED_TRACE(content.string());
    EXPECT_TRUE(InstalledFiles::IsFolder(content));
    EXPECT_TRUE(InstalledFiles::IsFolder(content / "templates" / "deep"));
    EXPECT_FALSE(InstalledFiles::IsFile(content / "templates"));
    EXPECT_TRUE(InstalledFiles::IsFile(content / "project.json"));
    EXPECT_FALSE(InstalledFiles::IsFile(content / "missing.json"));

    std::string text, error;
    ASSERT_TRUE(InstalledFiles::Read(content / "templates" / "deep" / "A.json", text, error)) << error;
    EXPECT_EQ(text, "[1, 2]");
    // text still holds "[1, 2]" here, so the empty result shows that a read replaces what was
    // there.
    ASSERT_TRUE(InstalledFiles::Read(content / "empty.json", text, error)) << error;
    EXPECT_EQ(text, "");
    EXPECT_FALSE(InstalledFiles::Read(content / "missing.json", text, error));
    EXPECT_THAT(error, HasSubstr("missing.json"));

    std::vector<std::string> files;
    for (const std::filesystem::path& file : InstalledFiles::FilesUnder(content))
      files.push_back(file.lexically_relative(content).generic_string());
    // Order counts: the list is sorted by path whatever the storage, folders are left out, and
    // "templates/B.json" precedes "templates/deep" because capitals sort first.
    EXPECT_EQ(files,
              (std::vector<std::string>{"empty.json", "project.json", "templates/B.json", "templates/deep/A.json"}));
  }
}

// An installed file is read whole at start-up: a pipe would stall the game, a path out of its
// archive would reach files that were never installed.
TEST_F(InstalledFilesTest, OnlyRegularFilesInsideTheirTreeAreRead) {
  const std::filesystem::path pipe = loose_ / "content" / "pipe.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A folder is refused in either storage but for different reasons: loose it is "not a file",
  // packed it has no entry to read. In the last case project.json stands where a folder should, so
  // it is tried as an archive.
  const struct {
    std::filesystem::path path;
    const char* error;
  } cases[] = {
      {pipe, "not a file"},
      {loose_ / "content", "not a file"},
      {packed_ / "assets" / "content" / ".." / ".." / "loose" / "content" / "project.json", "leaves its archive"},
      {packed_ / "assets" / "content" / "templates", "not in the archive"},
      {loose_ / "content" / "project.json" / "inner.json", "cannot open the archive"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_FALSE(InstalledFiles::Read(c.path, bytes, error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.path;
  }
}

}  // namespace
}  // namespace ravelmoor::testing
