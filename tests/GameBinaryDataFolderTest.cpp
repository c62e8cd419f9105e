#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// The game binary and its data folder as a player meets them: two launches at once, a folder
// that cannot be used, outputs that cannot be written, input scripts that never end.
class GameBinaryDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("binary-data"); }
  void TearDown() override {
    if (background_ > 0) {
      ::kill(background_, SIGKILL);
      ::waitpid(background_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path Data() const { return folder_ / "data"; }
  std::string Game() const { return std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + Data().string() + "' "; }
  // `timeout` ends a launch that would wait for ever, so that the test fails instead of hanging.
  CommandRun Run(const std::string& arguments) { return RunCommand("timeout 120 " + Game() + arguments, folder_); }
  std::string SaveCheck() {
    return RunCommand(std::string(RAVELMOOR_SAVE_TOOL_BINARY) + " check '" + (Data() / "Ravelmoor.dat").string() + "'",
                      folder_)
        .out;
  }

  // 0 while there is no log.
  std::uintmax_t LogBytes() {
    const std::uintmax_t size = std::filesystem::file_size(Data() / "ravelmoor.log", error_);
    return error_ ? 0 : size;
  }
  // Starts a long headless journey that keeps running until the test ends it.
  void StartInBackground() {
    background_ = ::fork();
    ASSERT_GE(background_, 0);
    if (background_ == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      // exec, so that the game (or the emulator running it in a cross build) is the child to end.
      const std::string command = "exec " + Game() + "--headless --autopilot --seconds 1000000";
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Its log opens once the folder is its own, and soon has a line.
    for (int wait = 0; wait < 300 && LogBytes() == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  void EndBackground() {
    ::kill(background_, SIGKILL);
    ::waitpid(background_, nullptr, 0);
    background_ = -1;
  }

  std::filesystem::path folder_;
  pid_t background_ = -1;
  std::error_code error_;
};

TEST_F(GameBinaryDataFolderTest, ASecondGameOnTheSameDataFolderSaysSoAndEndsWithStatusTwo) {
  ASSERT_EQ(Run("--headless --scene GameScene --seconds 1").exitStatus, 0);
  ASSERT_THAT(SaveCheck(), HasSubstr("the game would load this file"));

  std::filesystem::remove(Data() / "ravelmoor.log");
  StartInBackground();
  ASSERT_GT(LogBytes(), 0u) << "the first game never started";
  const CommandRun second = Run("--headless --scene GameScene --seconds 1 --report -");
  EXPECT_EQ(second.exitStatus, 2);
  EXPECT_EQ(second.err,
            "error: another game is running on the data folder " + Data().string() + "; one game per folder\n");
  EXPECT_EQ(second.out, "") << "no run, so no report";
  EXPECT_GT(LogBytes(), 0u) << "the first game's log was emptied";
  EXPECT_THAT(SaveCheck(), HasSubstr("the game would load this file")) << "the save tool only looks";

  // The lock goes with its game, however that game ends.
  EndBackground();
  EXPECT_EQ(Run("--headless --scene GameScene --seconds 1").exitStatus, 0);
}

// Without --data-dir the game's folder is the platform's per-user one; a second game there is
// refused before it reads anything in it, so not even a damaged preferences file is moved.
TEST_F(GameBinaryDataFolderTest, TheLockOnThePerUserFolderComesBeforeItsPreferencesAreRead) {
  const std::filesystem::path perUser = folder_ / "xdg" / "Ravelmoor" / "Ravelmoor";
  std::filesystem::create_directories(perUser);
  std::ofstream(perUser / "preferences.json") << "{ damaged";
  const int held = ::open((perUser / "ravelmoor.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const CommandRun second = RunCommand("XDG_DATA_HOME='" + (folder_ / "xdg").string() + "' timeout 120 " +
                                           RAVELMOOR_GAME_BINARY + " --headless --scene GameScene --seconds 1",
                                       folder_);
  ::close(held);
  EXPECT_EQ(second.exitStatus, 2);
  EXPECT_EQ(second.err,
            "error: another game is running on the data folder " + perUser.string() + "; one game per folder\n");
  EXPECT_FALSE(std::filesystem::exists(perUser / "preferences.json.unreadable"));
}

TEST_F(GameBinaryDataFolderTest, ADataFolderThatCannotBeMadeIsRefusedBeforeTheRun) {
  std::ofstream(folder_ / "plain.txt") << "not a folder";
  const CommandRun run =
      RunCommand(std::string("timeout 120 ") + RAVELMOOR_GAME_BINARY + " --data-dir '" +
                     (folder_ / "plain.txt" / "data").string() +
                     "' --headless --scene GameScene --seconds 1 --report " + (folder_ / "report.json").string(),
                 folder_);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(run.err, HasSubstr("error: cannot make the data folder " + (folder_ / "plain.txt" / "data").string()));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "report.json")) << "the run never began";
}

// A log planted as a link to the save would empty it at the next start.
TEST_F(GameBinaryDataFolderTest, TheLogIsNeverOpenedThroughALink) {
  ASSERT_EQ(Run("--headless --scene GameScene --seconds 1").exitStatus, 0);
  std::filesystem::remove(Data() / "ravelmoor.log");
  std::filesystem::create_symlink("Ravelmoor.dat", Data() / "ravelmoor.log");

  const CommandRun run = Run("--headless --scene GameScene --seconds 1");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("ravelmoor.log: not a regular file but a symbolic link"));
  EXPECT_THAT(SaveCheck(), HasSubstr("the game would load this file"));
}

TEST_F(GameBinaryDataFolderTest, OutputsThatCannotBeWrittenInFullEndWithStatusOneAndOneLine) {
  const std::string run = "--headless --scene GameScene --seconds 0.5 ";
  const std::string offscreen = "--content '" RAVELMOOR_CONTENT_DIR "' --offscreen --scene RenderTest ";
  const struct {
    std::string arguments;
    std::string redirect;
    std::string line;
  } cases[] = {
      {run + "--report -", ">/dev/full", "error: cannot write the report to standard output"},
      {run + "--report -", ">&-", "error: cannot write the report to standard output"},
      {run + "--dump-scene -", ">/dev/full", "error: cannot write the scene dump to standard output"},
      {run + "--report /dev/full", "", "error: cannot write the report to /dev/full"},
      {offscreen + "--screenshot /dev/full", "", "error: cannot write the screenshot to /dev/full"},
  };
  for (const auto& c : cases) {
    const CommandRun result = RunCommand("( timeout 120 " + Game() + c.arguments + " " + c.redirect + " )", folder_);
    EXPECT_EQ(result.exitStatus, 1) << c.arguments << " " << c.redirect << ": " << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.line)) << c.arguments << " " << c.redirect;
  }
}

TEST_F(GameBinaryDataFolderTest, InputScriptsHaveASizeAndALineBound) {
  const std::filesystem::path longLine = folder_ / "long-line.txt";
  std::ofstream(longLine) << "0.1 press Play\n" << std::string(5000, ' ') << "0.2 press Play\n";
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"/dev/zero", "--input: /dev/zero is more than 8388608 bytes, longer than an input script may be"},
      {"/dev/urandom", "--input: /dev/urandom is more than 8388608 bytes"},
      {longLine.string(),
       "--input: " + longLine.string() + " line 2 is 5014 bytes, more than the 4096 a line may have"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Run("--headless --scene GameScene --seconds 1 --input " + c.script);
    EXPECT_EQ(run.exitStatus, 2) << c.script;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.script;
  }
}

}  // namespace
}  // namespace ravelmoor::testing
