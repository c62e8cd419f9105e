/*
 * Exercises the log through its outputs: the file, stderr, the sinks and the counters for each
 * level. Each test gets its own temporary folder and a log with stderr switched off, then compares
 * exact text. File and stderr carry a level prefix and a newline, while sinks get the level and
 * the bare message. Several tests read the file while the log still has it open, so they also
 * depend on each line being flushed as it is written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace ravelmoor {
namespace {

// Binary mode keeps the bytes as written, so escapes and newlines compare exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device entropy;
    // create_directory returns false when the folder already exists, so the loop draws new names
    // until this test has created a folder of its own. Other failures throw instead of looping.
    do {
      folder_ = std::filesystem::temp_directory_path() /
                ("ravelmoor-LogTest-" + std::to_string(entropy()) + std::to_string(entropy()));
    } while (!std::filesystem::create_directory(folder_));
    log_.SetStderrEnabled(false);
  }

  // log_ is destroyed only after TearDown, so a file it opened is still open while the folder is
  // removed.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  Log log_;
};

TEST_F(LogTest, EachLevelGetsItsPrefixInTheFileAndOnStderr) {
  const std::filesystem::path path = folder_ / "game.log";
  ASSERT_TRUE(log_.OpenFile(path.string()));
  log_.SetStderrEnabled(true);

  testing::internal::CaptureStderr();
  log_.Info("engine started");
  log_.Warning("texture 'sky' is missing");
  log_.Error("cannot load the scene");
  // An empty message must still produce a line, which is the lone newline at the end of the
  // expected text.
  log_.Write(LogLevel::Info, "");
  const std::string stderrText = testing::internal::GetCapturedStderr();

  const std::string expected =
      "engine started\n"
      "warning: texture 'sky' is missing\n"
      "error: cannot load the scene\n"
      "\n";
  // Read while the log still holds the file open: every line must already be on disk.
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(stderrText, expected);
}

// Whatever a message quotes from outside, no byte of it can work a terminal or forge a line.
TEST_F(LogTest, ControlBytesAreWrittenEscaped) {
  const std::filesystem::path path = folder_ / "game.log";
  ASSERT_TRUE(log_.OpenFile(path.string()));
  log_.SetStderrEnabled(true);
  std::vector<std::string> received;
  log_.AddSink([&](LogLevel, std::string_view message) { received.emplace_back(message); });

  testing::internal::CaptureStderr();
  // The escape and bell bytes come out as \x1b and \x07. The newline becomes \x0a, so the forged
  // error stays on the same line as the real one.
  log_.Error("no scene named \"\x1b]0;owned\a\"\nerror: forged");
  // Well-formed UTF-8 passes unchanged, here a two-byte letter and a three-byte dash.
  log_.Info("Fahrt \xc3\xbc\xe2\x80\x94 ok");
  // The first byte starts a sequence that a space breaks off, so it is escaped. The second pair is
  // valid UTF-8 but encodes the control character U+009B, so both of its bytes are escaped.
  log_.Info("broken \xc3 and \xc2\x9b");
  const std::string stderrText = testing::internal::GetCapturedStderr();

  const std::string expected =
      "error: no scene named \"\\x1b]0;owned\\x07\"\\x0aerror: forged\n"
      "Fahrt \xc3\xbc\xe2\x80\x94 ok\n"
      "broken \\xc3 and \\xc2\\x9b\n";
  EXPECT_EQ(stderrText, expected);
  EXPECT_EQ(ReadFile(path), expected);
  ASSERT_EQ(received.size(), 3u);
  // Sinks get the escaped text too, only without the level prefix.
  EXPECT_EQ(received[0], "no scene named \"\\x1b]0;owned\\x07\"\\x0aerror: forged");
}

// A line that quotes a whole value at run time (a clip or method name read with the content)
// still comes out as a line one can read.
TEST_F(LogTest, AnOverlongMessageIsCutWithItsLength) {
  std::vector<std::string> received;
  log_.AddSink([&](LogLevel, std::string_view message) { received.emplace_back(message); });
  // The reported length is that of the whole message: 15 bytes up to and including the opening
  // quote, 100000 letters and the closing quote make 100016.
  log_.Warning("no clip named \"" + std::string(100'000, 'c') + "\"");
  // A message of exactly the limit is passed on whole; cutting starts one byte later.
  log_.Warning(std::string(Log::kMaxMessageBytes, 'm'));
  ASSERT_EQ(received.size(), 2u);
  // The note about the length is added after the kept bytes, so a cut message ends up longer than
  // the limit.
  EXPECT_EQ(received[0].size(), Log::kMaxMessageBytes + std::string_view("... (100016 bytes)").size());
  EXPECT_TRUE(received[0].ends_with("ccc... (100016 bytes)")) << received[0].substr(received[0].size() - 40);
  EXPECT_EQ(received[1], std::string(Log::kMaxMessageBytes, 'm'));
}

TEST_F(LogTest, DisabledStderrStillWritesTheFile) {
  const std::filesystem::path path = folder_ / "game.log";
  ASSERT_TRUE(log_.OpenFile(path.string()));

  testing::internal::CaptureStderr();
  log_.Error("quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadFile(path), "error: quiet\n");
}

TEST_F(LogTest, OpenFileAppendsToWhatIsThere) {
  const std::filesystem::path path = folder_ / "game.log";
  // The temporary stream closes at the end of this statement, so its text is on disk before the
  // log opens the same file.
  std::ofstream(path) << "from the last run\n";

  ASSERT_TRUE(log_.OpenFile(path.string()));
  log_.Warning("again");

  EXPECT_EQ(ReadFile(path), "from the last run\nwarning: again\n");
}

TEST_F(LogTest, OpenFileThatCannotBeCreatedReportsAnErrorNamingIt) {
  std::vector<std::string> errors;
  log_.AddSink([&errors](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  // The parent folder is never created, which makes opening the file fail.
  const std::string path = (folder_ / "no such folder" / "game.log").string();

  EXPECT_FALSE(log_.OpenFile(path));

  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
}

TEST_F(LogTest, SinksGetLevelAndMessageWithoutPrefixUntilRemoved) {
  std::vector<std::pair<LogLevel, std::string>> first;
  std::vector<std::pair<LogLevel, std::string>> second;
  const int firstId =
      log_.AddSink([&first](LogLevel level, std::string_view message) { first.emplace_back(level, message); });
  const int secondId =
      log_.AddSink([&second](LogLevel level, std::string_view message) { second.emplace_back(level, message); });
  EXPECT_NE(firstId, secondId);

  log_.Warning("low fuel");
  // Removed between two messages, so the first sink must hold one line and the second both.
  log_.RemoveSink(firstId);
  log_.Error("engine failure");

  using Lines = std::vector<std::pair<LogLevel, std::string>>;
  EXPECT_EQ(first, (Lines{{LogLevel::Warning, "low fuel"}}));
  EXPECT_EQ(second, (Lines{{LogLevel::Warning, "low fuel"}, {LogLevel::Error, "engine failure"}}));
}

TEST_F(LogTest, CountsEachLevelApart) {
  // One, two and three messages, so counters mixed up between levels cannot pass.
  log_.Info("a");
  log_.Warning("b");
  log_.Warning("c");
  log_.Error("d");
  log_.Error("e");
  log_.Error("f");

  EXPECT_EQ(log_.Count(LogLevel::Info), 1);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 2);
  EXPECT_EQ(log_.Count(LogLevel::Error), 3);
}

TEST_F(LogTest, WarningOnceLogsOnlyTheFirstTimeACauseIsSeen) {
  std::vector<std::string> lines;
  log_.AddSink([&lines](LogLevel, std::string_view message) { lines.emplace_back(message); });

  EXPECT_TRUE(log_.WarningOnce("null-camera", "no camera in the scene"));
  // The cause alone decides: the text differs from the first call, yet the warning is dropped.
  EXPECT_FALSE(log_.WarningOnce("null-camera", "no camera in the scene, again"));
  EXPECT_TRUE(log_.WarningOnce("missing-sound", "sound 'horn' is missing"));
  // A cause longer than any short-string buffer, built fresh, still counts as seen.
  const std::string longCause(64, 'x');
  EXPECT_TRUE(log_.WarningOnce(longCause, "long cause"));
  EXPECT_FALSE(log_.WarningOnce(std::string(64, 'x'), "long cause, again"));

  EXPECT_EQ(lines, (std::vector<std::string>{"no camera in the scene", "sound 'horn' is missing", "long cause"}));
  // Dropped repeats are not counted either: five calls, three warnings.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 3);
}

TEST_F(LogTest, StderrShowsOnlyTheLevelsAskedForAndTheFileEverything) {
  const std::filesystem::path path = folder_ / "game.log";
  ASSERT_TRUE(log_.OpenFreshFile(path.string()));
  log_.SetStderrEnabled(true);
  const struct {
    LogLevel lowest;
    std::string stderrText;
  } cases[] = {
      {LogLevel::Info, "spawned\nwarning: slow\nerror: broken\n"},
      {LogLevel::Warning, "warning: slow\nerror: broken\n"},
      {LogLevel::Error, "error: broken\n"},
  };
  // Grows by all three lines in each round, because the stderr level must not filter the file.
  std::string fileText;
  for (const auto& c : cases) {
    log_.SetStderrLevel(c.lowest);
    testing::internal::CaptureStderr();
    log_.Info("spawned");
    log_.Warning("slow");
    log_.Error("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);
    fileText += "spawned\nwarning: slow\nerror: broken\n";
  }
  EXPECT_EQ(ReadFile(path), fileText);
  // One info line in each of the three rounds, including the two whose stderr level hid it.
  EXPECT_EQ(log_.Count(LogLevel::Info), 3) << "every line counts";
}

TEST_F(LogTest, AFreshFileStartsEmptyAndAnAppendedOneKeepsWhatWasThere) {
  const std::filesystem::path path = folder_ / "game.log";
  std::ofstream(path) << "earlier launch\n";
  {
    // Lives in its own scope so that the file is closed before it is read and opened again.
    Log appended;
    appended.SetStderrEnabled(false);
    ASSERT_TRUE(appended.OpenFile(path.string()));
    appended.Info("second");
  }
  EXPECT_EQ(ReadFile(path), "earlier launch\nsecond\n");
  {
    Log fresh;
    fresh.SetStderrEnabled(false);
    // Opening fresh discards the two lines that the appending log left behind.
    ASSERT_TRUE(fresh.OpenFreshFile(path.string()));
    fresh.Info("third");
  }
  EXPECT_EQ(ReadFile(path), "third\n");
}

}  // namespace
}  // namespace ravelmoor
