/*
 * Feeds argument lists to ParseCommandLine and compares the outcome with the expected options or
 * the exact error text. A good line must yield options and a bad one must yield no options and one
 * message, so tests look at the optional first and read its value only when it is there. Option
 * sets are compared as text through Describe, which makes a mismatch readable in the test output.
 * The last test checks the help text against a list of flags and the value names printed beside
 * them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace ravelmoor {
namespace {

// Every field on one line, so a mismatch shows exactly what differs.
std::string Describe(const LaunchOptions& options) {
  std::ostringstream text;
  text << "headless=" << options.headless << " help=" << options.help << " scene=" << options.scene.value_or("(none)")
       << " seconds=";
  // An optional number cannot fall back to a word through value_or, so the unset case is written
  // by hand. This keeps "no limit given" distinct from any number.
  if (options.seconds) {
    text << *options.seconds;
  } else {
    text << "(none)";
  }
  text << " seed=" << options.seed << " dataDir='" << options.dataDir << "' logFile='" << options.logFile
       << "' inputFile='" << options.inputFile << "' reportFile='" << options.reportFile << "' dumpSceneFile='"
       << options.dumpSceneFile << "' contentDir='" << options.contentDir << "' offscreen=" << options.offscreen
       << " screenshotFile='" << options.screenshotFile << "' screenshotAt=" << options.screenshotAt
       << " screenshotAtGiven=" << options.screenshotAtGiven << " silent=" << options.silent
       << " verbose=" << options.verbose << " exportSoundsDir='" << options.exportSoundsDir
       << "' services=" << ServicesModeName(options.services);
  return text.str();
}

// Taking a vector lets the tests pass a braced list, and Parse({}) means no arguments at all.
CommandLineResult Parse(const std::vector<std::string_view>& args) { return ParseCommandLine(args); }

std::string Joined(const std::vector<std::string_view>& args) {
  std::string joined;
  // Brackets make blanks and empty arguments visible: "--log" followed by an empty string prints
  // as "[--log] [] ".
  for (const std::string_view arg : args) joined.append("[").append(arg).append("] ");
  return joined;
}

TEST(CommandLineTest, NoArgumentsGiveTheDefaults) {
  const CommandLineResult result = Parse({});
  ASSERT_TRUE(result.options.has_value()) << result.error;
  EXPECT_EQ(Describe(*result.options), Describe(LaunchOptions{}));
}

TEST(CommandLineTest, EveryFlagIsStoredInBothForms) {
  LaunchOptions expected;
  expected.headless = true;
  expected.help = true;
  expected.scene = "Garage Scene";
  expected.seconds = 12.5;
  // This is 2^64 - 1, the largest seed accepted. A parser that went through a double or a signed
  // number would lose it.
  expected.seed = 18446744073709551615u;
  expected.dataDir = "/tmp/data";
  expected.logFile = "run.log";
  expected.inputFile = "drive.txt";
  // A lone dash is a value here and not a flag, although it starts like one.
  expected.reportFile = "-";
  // The value holds an equals sign of its own, so "--dump-scene=scene=dump.json" must be split at
  // the first one only.
  expected.dumpSceneFile = "scene=dump.json";
  expected.contentDir = "../content";
  expected.silent = true;
  expected.exportSoundsDir = "sounds";
  expected.verbose = true;
  expected.services = ServicesMode::Flaky;

  // The first line gives each value as a separate argument and the second joins it with "=". The
  // second also uses -h for --help and moves --services from first to last, so the order must not
  // matter.
  const std::vector<std::vector<std::string_view>> commandLines = {
      {"--services",   "flaky",      "--headless", "--help",          "--scene",
       "Garage Scene", "--seconds",  "12.5",       "--seed",          "18446744073709551615",
       "--data-dir",   "/tmp/data",  "--log",      "run.log",         "--input",
       "drive.txt",    "--report",   "-",          "--dump-scene",    "scene=dump.json",
       "--content",    "../content", "--silent",   "--export-sounds", "sounds",
       "--verbose"},
      {"-h", "--headless", "--scene=Garage Scene", "--seconds=12.5", "--seed=18446744073709551615",
       "--data-dir=/tmp/data", "--log=run.log", "--input=drive.txt", "--report=-", "--dump-scene=scene=dump.json",
       "--content=../content", "--silent", "--export-sounds=sounds", "--verbose", "--services=flaky"},
  };
  for (const std::vector<std::string_view>& args : commandLines) {
    SCOPED_TRACE(Joined(args));
    const CommandLineResult result = Parse(args);
    ASSERT_TRUE(result.options.has_value()) << result.error;
    EXPECT_EQ(Describe(*result.options), Describe(expected));
    EXPECT_EQ(result.error, "");
  }
}

// These flags have a test of their own because --offscreen and --headless exclude each other, and
// the lines above use --headless.
TEST(CommandLineTest, RenderingFlagsAreStoredInBothForms) {
  LaunchOptions expected;
  expected.offscreen = true;
  expected.screenshotFile = "shot.png";
  expected.screenshotAt = 1.5;
  // Records that --at was typed, apart from its value. The parser can then refuse "--at 1" without
  // --screenshot and still accept a line that has neither.
  expected.screenshotAtGiven = true;
  // The second line puts --at before --screenshot, so the rule that one needs the other can only
  // be judged once all arguments are read.
  const std::vector<std::vector<std::string_view>> commandLines = {
      {"--offscreen", "--screenshot", "shot.png", "--at", "1.5"},
      {"--at=1.5", "--screenshot=shot.png", "--offscreen"},
  };
  for (const std::vector<std::string_view>& args : commandLines) {
    SCOPED_TRACE(Joined(args));
    const CommandLineResult result = Parse(args);
    ASSERT_TRUE(result.options.has_value()) << result.error;
    EXPECT_EQ(Describe(*result.options), Describe(expected));
  }
  // Zero is a valid time for a screenshot, whereas --seconds refuses it.
  const CommandLineResult firstFrame = Parse({"--screenshot", "shot.png", "--at", "0"});
  ASSERT_TRUE(firstFrame.options.has_value()) << firstFrame.error;
  EXPECT_EQ(firstFrame.options->screenshotAt, 0.0);
}

TEST(CommandLineTest, AFlagGivenTwiceKeepsTheLastValue) {
  // The repeats mix both forms: seed goes from 3 to 0 and scene from Menu to GameScene. The 0 also
  // shows that a later zero replaces an earlier value and is not taken for unset. 1e2 shows that
  // exponents are read, giving 100.
  const CommandLineResult result =
      Parse({"--seed", "3", "--scene=Menu", "--seed=0", "--scene", "GameScene", "--seconds=1e2"});
  ASSERT_TRUE(result.options.has_value()) << result.error;
  EXPECT_EQ(result.options->seed, 0u);
  EXPECT_EQ(result.options->scene, "GameScene");
  EXPECT_EQ(result.options->seconds, 100.0);
}

TEST(CommandLineTest, ABadCommandLineSaysWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    std::string expectedError;
  };
  // Messages spell control bytes out, as in \x1b and \x07, so a terminal prints them and does not
  // act on them. After a flag that needs a value, "--headless" counts as the next flag and the
  // value as missing, while "-5" is taken as the value and then refused as a number. Numbers must
  // use up the whole text, so "10s" fails, and a seed of 2^64 is refused, not wrapped round to 0.
  // Later cases break rules between flags, such as a screenshot at 10.5 in a run of 10 seconds.
  const Case cases[] = {
      {{"--foo"}, "unknown flag '--foo' (see --help)"},
      {{"--foo=bar"}, "unknown flag '--foo' (see --help)"},
      {{"--fo\x1b[2Jo"}, "unknown flag '--fo\\x1b[2Jo' (see --help)"},
      {{"--seconds", "\a"}, "--seconds: '\\x07' is not a positive number"},
      {{"-x"}, "unknown flag '-x' (see --help)"},
      {{"--Headless"}, "unknown flag '--Headless' (see --help)"},
      {{"GameScene"}, "unexpected argument 'GameScene' (see --help)"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--silent=1"}, "--silent takes no value"},
      {{"--export-sounds"}, "--export-sounds needs a value"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds="}, "--seconds needs a value"},
      {{"--scene", "--headless"}, "--scene needs a value"},
      {{"--log", ""}, "--log needs a value"},
      {{"--headless", "--report"}, "--report needs a value"},
      {{"--seconds", "abc"}, "--seconds: 'abc' is not a positive number"},
      {{"--seconds", "0"}, "--seconds: '0' is not a positive number"},
      {{"--seconds", "-5"}, "--seconds: '-5' is not a positive number"},
      {{"--seconds=inf"}, "--seconds: 'inf' is not a positive number"},
      {{"--seconds=nan"}, "--seconds: 'nan' is not a positive number"},
      {{"--seconds", "10s"}, "--seconds: '10s' is not a positive number"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "1.5"}, "--seed: '1.5' is not a whole number from 0 to 18446744073709551615"},
      {{"--seed=18446744073709551616"},
       "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "0x10"}, "--seed: '0x10' is not a whole number from 0 to 18446744073709551615"},
      {{"--screenshot", "a.png", "--at", "-1"}, "--at: '-1' is not a number of seconds of 0 or more"},
      {{"--at", "1"}, "--at needs --screenshot FILE"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs rendering: use --offscreen instead of --headless"},
      {{"--offscreen", "--headless"}, "--offscreen renders and --headless does not: choose one"},
      {{"--screenshot", "a.png", "--at", "10.5", "--seconds", "10"},
       "--at 10.5 is beyond --seconds 10: the run ends before the screenshot"},
      {{"--gles", "--headless"}, "--gles draws on OpenGL ES and --headless draws nothing: choose one"},
      {{"--replay", "r.replay", "--headless", "--input", "i.txt"},
       "--replay --headless plays the recorded input alone: it cannot take --input as well"},
      {{"--autopilot", "--replay", "r.replay"},
       "--replay plays the recorded input: it cannot take --autopilot as well"},
      {{"--replay=r.replay", "--scene", "Sandbox"},
       "--replay plays the scene it was recorded in: it cannot take --scene as well"},
      {{"--replay", "r.replay", "--speed", "3"}, "--speed: '3' is not 0.5, 1, 2 or 4"},
      {{"--speed", "2"}, "--speed needs --replay FILE"},
      {{"--services", "Online"}, "--services: 'Online' is not online, offline or flaky"},
      {{"--services="}, "--services needs a value"},
  };
  for (const Case& bad : cases) {
    // The trace adds the arguments to any failure below, since the loop would otherwise not show
    // which case broke.
    SCOPED_TRACE(Joined(bad.args));
    const CommandLineResult result = Parse(bad.args);
    // A refused line must leave no options behind, so a caller cannot start the game with half of
    // them filled in.
    EXPECT_FALSE(result.options.has_value());
    EXPECT_EQ(result.error, bad.expectedError);
  }
}

TEST(CommandLineTest, UsageNamesEveryFlag) {
  const std::string usage = UsageText();
  // The whole first line is compared, newline included, so nothing may follow "[options]" on it.
  EXPECT_TRUE(usage.starts_with("Usage: ravelmoor [options]\n")) << usage;
  const char* flags[] = {"--headless",         "-h, --help",  "--scene NAME",      "--seconds S",   "--seed N",
                         "--data-dir DIR",     "--log FILE",  "--input FILE",      "--report FILE", "--dump-scene FILE",
                         "--content DIR",      "--offscreen", "--screenshot FILE", "--at S",        "--silent",
                         "--export-sounds DIR"};
  for (const char* flag : flags) {
    // Two spaces before and one after tie the match to a flag's own entry. Without the leading
    // spaces, "-h, --help" or "--scene NAME" could be found inside a longer flag or a sentence
    // that mentions it.
    EXPECT_NE(usage.find(std::string("  ") + flag + " "), std::string::npos) << "missing " << flag << " in:\n" << usage;
  }
}

}  // namespace
}  // namespace ravelmoor
