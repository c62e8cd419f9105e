/*
 * Checks the command-line tool that prints a save file or says whether the game would load it.
 * Most tests call RunSaveTool in process with string streams and look at its exit status and both
 * outputs; the last one runs the built binary through a shell, where closed or full outputs and
 * pipes can be tried. The statuses form a contract: 0 for success, 1 for a file or output problem,
 * 2 for wrong usage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/SaveTool.h"
#include "tests/support/CommandRun.h"
#include "tests/support/SaveFixture.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("save-tool"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Returns the path as a string, so a file can be created right inside a table of cases. The
  // stream is a temporary that closes at the end of its statement, so the tool sees the whole
  // file.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  // Keeps the two outputs apart, because check gives its verdict on standard output while usage
  // errors go to the error stream.
  static CommandRun Run(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = RunSaveTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  std::filesystem::path folder_;
};

TEST_F(SaveToolTest, DumpPrintsEveryMemberWithTypeAndValueAndAbsentArraysAsNull) {
  const std::string path = Write("Ravelmoor.dat", GoodSaveBytes());
  const CommandRun run = Run({"dump", path});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json dump = nlohmann::json::parse(run.out);
  EXPECT_EQ(dump["class"], "SaveData");
  const nlohmann::json& members = dump["members"];
  ASSERT_EQ(members.size(), 24u) << run.out;
  // Members are looked up by position, so the order of the dump is checked along with name, type
  // and value.
  struct Expected {
    std::size_t index;
    const char* name;
    const char* type;
    nlohmann::json value;
  };
  // An array that is present but empty must print as [] and an absent one as null. The empty one
  // is spelled json::array() because plain braces would make a null value.
  const Expected expected[] = {
      {0, "policyAccepted", "Boolean", true},
      {2, "currency", "Double", 1234.5},
      {6, "highestScore", "Single", 61.25},
      {11, "numberOfPoliceVansDestroyed", "Int32", 300},
      {12, "purchased", "Boolean[]", {true, false, true}},
      {13, "carPrimaryColor", "Int32[]", {3, -1, 70000}},
      {14, "carSecondaryColor", "Int32[]", nlohmann::json::array()},
      {16, "activeAch", "Boolean[]", nullptr},
      {19, "selectedEnv", "Boolean[]", nullptr},
      {22, "enviornments", "Boolean[]", nullptr},
      {23, "thirdPersonCamera", "Boolean", true},
  };
  for (const Expected& member : expected) {
    EXPECT_EQ(members[member.index]["name"], member.name);
    EXPECT_EQ(members[member.index]["type"], member.type) << member.name;
    EXPECT_EQ(members[member.index]["value"], member.value) << member.name;
  }
}

TEST_F(SaveToolTest, CheckSaysWhetherTheGameWouldLoadTheFileAndWhyNot) {
  Bytes broken = GoodSaveBytes();
  // A Boolean is stored as one byte, and 2 is neither false nor true.
  broken[508] = 2;  // policyAccepted
  Bytes notANumber = GoodSaveBytes();
  // The float is little-endian and starts at 533. The fixture's 61.25 is 0x42750000, so its two
  // low bytes are already zero; setting the upper two to c0 and 7f gives 0x7fc00000, a quiet NaN.
  notANumber[533 + 2] = 0xc0;  // highestScore: a quiet NaN
  notANumber[533 + 3] = 0x7f;
  struct Case {
    std::string command;
    std::string path;
    int exitStatus;
    std::string outFragment;
  };
  // Write runs while the table is built, so the files exist before the loop, and missing.dat is
  // deliberately not created. The NaN is reported at 533, where the member starts, not at the
  // changed bytes.
  const Case cases[] = {
      {"check", Write("good.dat", GoodSaveBytes()), 0, "good.dat: the game would load this file"},
      {"check", Write("broken.dat", broken), 1,
       "the game would not load this file: " + (folder_ / "broken.dat").string() +
           ": byte 508: policyAccepted is a Boolean byte 2"},
      {"check", (folder_ / "missing.dat").string(), 1, "missing.dat: no such file"},
      {"check", Write("nan.dat", notANumber), 1,
       "the game would not load this file: " + (folder_ / "nan.dat").string() + ": byte 533: highestScore is NaN"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Run({c.command, c.path});
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.path;
    EXPECT_THAT(run.out, HasSubstr(c.outFragment));
  }
  // Looking never leaves a copy of the broken file behind.
  EXPECT_EQ(Run({"dump", (folder_ / "broken.dat").string()}).exitStatus, 1);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "broken.dat.unreadable"));
}

TEST_F(SaveToolTest, BadUsageExitsWithTwoAndTheUsageLine) {
  // No arguments, a command without its file, an unknown command, and one file too many.
  const std::vector<std::vector<std::string_view>> usages = {{}, {"dump"}, {"load", "x"}, {"check", "a", "b"}};
  for (const auto& args : usages) {
    const CommandRun run = Run(args);
    EXPECT_EQ(run.exitStatus, 2) << args.size() << " arguments";
    EXPECT_THAT(run.err, HasSubstr("usage: ravelmoor-save dump FILE | ravelmoor-save check FILE"));
  }
}

TEST_F(SaveToolTest, BuiltBinaryDumpsAndChecks) {
  const std::string path = Write("Ravelmoor.dat", GoodSaveBytes());
  const std::string tool = RAVELMOOR_SAVE_TOOL_BINARY;
  // The path is quoted for the shell, so spaces in the folder's name do no harm.
  const CommandRun dump = RunCommand(tool + " dump '" + path + "'", folder_);
  ASSERT_EQ(dump.exitStatus, 0) << dump.err;
  EXPECT_EQ(nlohmann::json::parse(dump.out)["members"][2]["value"], 1234.5);

  EXPECT_EQ(RunCommand(tool + " check '" + (folder_ / "none.dat").string() + "'", folder_).exitStatus, 1);
  EXPECT_EQ(RunCommand(tool, folder_).exitStatus, 2);

  // A dump that cannot be written whole is a failure, said in one line.
  for (const char* command : {"dump", "check"}) {
    // The device /dev/full opens normally but fails writes as if the disk were full; >&- starts
    // the tool with standard output closed.
    for (const char* redirect : {">/dev/full", ">&-"}) {
      const CommandRun full = RunCommand("( " + tool + " " + command + " '" + path + "' " + redirect + " )", folder_);
      EXPECT_EQ(full.exitStatus, 1) << command << " " << redirect;
      EXPECT_THAT(full.err, ::testing::StartsWith("error: cannot write to standard output")) << command;
      // Exactly one newline means one line of error text, with no second message from a later
      // failed write.
      EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
    }
  }

  // A FIFO is refused at once; the timeout only ends a tool that would wait for a writer.
  const std::filesystem::path fifo = folder_ / "pipe.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const CommandRun pipe = RunCommand("timeout 10 " + tool + " check '" + fifo.string() + "'", folder_);
  // timeout exits with 124 when it has to stop the command, so a status of 1 shows that the tool
  // ended by itself.
  EXPECT_EQ(pipe.exitStatus, 1) << pipe.out << pipe.err;
  EXPECT_THAT(pipe.out, HasSubstr("not a regular file"));
}

}  // namespace
}  // namespace ravelmoor::testing
