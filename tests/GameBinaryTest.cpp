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

// Runs the game binary as a player would, in its own temporary folder.
class GameBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("binary"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  CommandRun Run(const std::string& arguments) {
    return RunCommand(
        std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder_ / "data").string() + "' " + arguments, folder_);
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(GameBinaryTest, OffscreenScreenshotOfTheRenderTestSceneIsTheSameEveryRun) {
  const std::filesystem::path first = folder_ / "first.png", second = folder_ / "second.png";
  for (const std::filesystem::path& shot : {first, second}) {
    const CommandRun run = Run("--content '" RAVELMOOR_CONTENT_DIR "' --offscreen --scene RenderTest --screenshot '" +
                               shot.string() + "' --at 1");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }
  const std::string png = ReadWholeFile(first);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png, ReadWholeFile(second)) << "offscreen frames last a fixed simulated time, so the pictures match";

  const CommandRun unwritable =
      Run("--content '" RAVELMOOR_CONTENT_DIR "' --offscreen --scene RenderTest --screenshot /no/such/folder/x.png");
  EXPECT_EQ(unwritable.exitStatus, 2);
  EXPECT_THAT(unwritable.err, HasSubstr("cannot write the screenshot to /no/such/folder/x.png"));
}

TEST_F(GameBinaryTest, HeadlessRunPrintsItsReport) {
  const CommandRun run = Run("--headless --scene Sandbox --seconds 5 --report -");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["frames"], 300);
  EXPECT_EQ(report["physics_steps"], 250);
  EXPECT_NEAR(report["sim_seconds"].get<double>(), 5.0, 1e-6);
  EXPECT_EQ(report["scene"], "Sandbox");
  EXPECT_EQ(report["log"]["error"], 0);
  EXPECT_TRUE(report["state"].is_object());
}

TEST_F(GameBinaryTest, WithoutASceneTheGameStartsARun) {
  const CommandRun run = Run("--headless --seconds 0.5 --report -");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], "GameScene");
  EXPECT_EQ(report["state"]["inCar"], true);
  EXPECT_EQ(report["log"]["warning"], 0);
  EXPECT_EQ(report["log"]["error"], 0);
}

TEST_F(GameBinaryTest, SceneDumpListsTheScene) {
  const CommandRun run = Run("--headless --scene Sandbox --seconds 0.1 --dump-scene " + (folder_ / "dump.json").string());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json dump = nlohmann::json::parse(ReadWholeFile(folder_ / "dump.json"));
  ASSERT_TRUE(dump["objects"].is_array());
  EXPECT_EQ(dump["objects"][0]["path"], "Ground");
  EXPECT_EQ(dump["objects"][2]["path"], "Crates/Crate");
  EXPECT_EQ(dump["objects"][2]["tag"], "Obstacle");
}

TEST_F(GameBinaryTest, BadCommandLinesExitWithStatusTwo) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--headless --frobnicate", "unknown flag '--frobnicate'"},
      {"--headless --seconds soon", "--seconds: 'soon' is not a positive number"},
      {"--headless --scene Atlantis", "--scene: no scene named \"Atlantis\""},
      {"--headless --input /nonexistent/script.txt", "--input: cannot read /nonexistent/script.txt"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Run(c.arguments);
    EXPECT_EQ(run.exitStatus, 2) << c.arguments;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.arguments;
  }
}

TEST_F(GameBinaryTest, BrokenContentFileGivesOneClearErrorLine) {
  Write("content/project.json", R"({ "firstScene": "Broken", "layers": ["Default"] })");
  Write("content/scenes/Broken.json",
        R"({ "objects": [ { "name": "Hub", "components": [ { "type": "Nothing" } ] } ] })");
  const CommandRun run = Run("--headless --seconds 1 --content " + (folder_ / "content").string());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "error: content/scenes/Broken.json: object \"Hub\": unknown component type \"Nothing\"\n");
}

TEST_F(GameBinaryTest, ScriptedInputIsCheckedAndReplayed) {
  const std::filesystem::path bad = Write("bad.txt", "0.5 down 10 10\n1.0 jump\n");
  CommandRun run = Run("--headless --seconds 1 --input " + bad.string());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(run.err, HasSubstr(bad.string() + ":2: unknown event 'jump'"));

  const std::filesystem::path script = Write("script.txt", "0.2 down 100 50\n0.4 up\n0.6 press NoSuchButton\n");
  run = Run("--headless --seconds 1 --report - --input " + script.string());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["log"]["error"], 1);
  EXPECT_THAT(run.err, HasSubstr("no active object named \"NoSuchButton\" to press"));
}

TEST_F(GameBinaryTest, ExportSoundsWritesEveryClipForListening) {
  const std::filesystem::path sounds = folder_ / "sounds";
  CommandRun run = Run("--export-sounds " + sounds.string());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("wrote 20 clips to " + sounds.string()));
  struct Exported {
    const char* clip;
    int channels;  // the music is stereo, the effects mono
  } const exported[] = {{"EngineLoop", 1}, {"SirenWail", 1}, {"Coin", 1},      {"Blast", 1},
                        {"MenuMusic", 2},  {"RunMusicA", 2}, {"RunMusicC", 2}, {"GameOverSting", 2}};
  for (const Exported& e : exported) {
    const std::filesystem::path wav = sounds / (std::string(e.clip) + ".wav");
    ASSERT_TRUE(std::filesystem::exists(wav)) << wav;
    const std::string bytes = ReadWholeFile(wav);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << wav;
    EXPECT_EQ(bytes[22], e.channels) << wav;
  }

  Write("taken", "a file where the folder should go");
  run = Run("--export-sounds " + (folder_ / "taken").string());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(run.err, HasSubstr("--export-sounds: cannot make the folder"));
}

TEST_F(GameBinaryTest, HelpListsTheFlags) {
  const CommandRun run = Run("--help");
  EXPECT_EQ(run.exitStatus, 0);
  for (const char* flag :
       {"--headless", "--scene", "--seconds", "--seed", "--data-dir", "--log", "--input", "--report", "--dump-scene"}) {
    EXPECT_THAT(run.out, HasSubstr(flag));
  }
}

}  // namespace
}  // namespace ravelmoor::testing
