/*
 * Plants something wrong at each name the engine uses in its data folder and checks how the
 * matching game action copes. For each damage the parameterised test builds a new engine on an
 * emptied folder, plants the damage, arms an alarm, runs the action through a member pointer, then
 * inspects the text collected and the files left. Errors reach said_ by two roads: a log sink
 * installed by StartEngine, and the error strings that reads and writes return. The order matters,
 * since starting an engine wipes the folder and said_ must be cleared before the action runs.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "persistence/SaveFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/host/Preferences.h"
#include "replay/ReplayFile.h"
#include "services/GPGS_AchievementsManager.h"
#include "standins/OutsideServices.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// A reader that waits on a pipe never comes back: the watchdog names the case and ends the tests.
char hungCase[256];
// Runs as a signal handler, possibly while the main thread is stuck in a system call, so it keeps
// to write, strlen and _exit: no allocation, no streams, no destructors.
void ReportHang(int) {
  const char prefix[] = "hung on ";
  // The size less one leaves out the terminating zero of the literal. The result is kept in a
  // variable because there is nothing left to do if standard error cannot be written.
  [[maybe_unused]] ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
  ignored = ::write(2, hungCase, std::strlen(hungCase));
  ignored = ::write(2, "\n", 1);
  ::_exit(1);
}

// A floor for the navigation mesh: the box is 1 high and centred at y = -0.5, so its walkable top
// lies at y = 0.
constexpr std::string_view kYard = R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.5, "cellSize": 0.25}]},
    {"name": "Yard", "position": [0, -0.5, 0], "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "size": [20, 1, 20]}]}
  ]})";

enum class Damage { Pipe, LinkToZero, LinkOutside, Folder, Huge, Unreadable };

// One engine per case, on a data folder of its own, so that a problem reported once in an
// earlier case is reported again.
class DataFolderFilesTest : public ::testing::Test {
 protected:
  // The outside file is a sibling of the data folder, so StartEngine's wipe does not touch it and
  // only a followed link can lead the game to it.
  void SetUp() override {
    folder_ = FreshTestFolder("data-files");
    outside_ = folder_ / "outside.txt";
    std::signal(SIGALRM, ReportHang);
  }
  void TearDown() override {
    ::alarm(0);
    // The engine goes before its folder, so nothing it does while closing happens after the
    // removal and brings files back.
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path DataFolder() const { return folder_ / "data"; }
  Engine& GetEngine() { return *engine_; }
  // Gives the next case an empty data folder and a new engine; the old engine must be gone before
  // the folder it was using is removed.
  void StartEngine() {
    engine_.reset();
    std::filesystem::remove_all(DataFolder());
    EngineConfig config;
    config.contentDir = RAVELMOOR_TEST_CONTENT_DIR;
    config.dataDir = DataFolder();
    engine_ = std::make_unique<Engine>(config);
    engine_->GetLog().SetStderrEnabled(false);
    // The sink keeps a pointer to this fixture. TearDown resets the engine while said_ still
    // lives; left to member destruction, said_ would go first, being declared after engine_.
    engine_->GetLog().AddSink([this](LogLevel, std::string_view message) { said_ += std::string(message) + "\n"; });
    ASSERT_TRUE(engine_->GetContent().LoadProject());
  }
  void RunSeconds(double seconds) {
    // Counts in steps of 0.02 from zero, so RunSeconds(0.02) runs exactly one frame.
    for (double t = 0; t < seconds; t += 0.02) engine_->RunFrame(0.02);
  }

 public:
  // Public, like the actions declared below, because the parameter table takes their addresses
  // from outside the class.
  void LoadYard() {
    const std::string text(kYard);
    ASSERT_TRUE(engine_->GetWorld().LoadSceneNow("Yard", &text));
    RunSeconds(0.02);
  }

 protected:
  // Puts the damage where `path` is; false when this machine cannot show it.
  bool Plant(const std::filesystem::path& path, Damage damage) {
    // Names such as replays/best.replay lie in subfolders that a freshly wiped data folder may
    // lack.
    std::filesystem::create_directories(path.parent_path());
    // Written anew for each damage, and closed at the end of the statement, so the later
    // comparison starts from known content.
    std::ofstream(outside_) << "not the game's";
    switch (damage) {
      case Damage::Pipe:
        return ::mkfifo(path.c_str(), 0644) == 0;
      case Damage::LinkToZero:
        std::filesystem::create_symlink("/dev/zero", path);
        return true;
      case Damage::LinkOutside:
        std::filesystem::create_symlink(outside_, path);
        return true;
      case Damage::Folder:
        // The inner folder makes this one non-empty, so a plain remove of the name fails; that is
        // the case where even a temporary name must be reported.
        std::filesystem::create_directories(path / "inside");
        return true;
      case Damage::Huge:
        std::ofstream(path, std::ios::binary) << "x";
        // 300 << 20 is 314,572,800 bytes, of which only the first was written.
        std::filesystem::resize_file(path, std::uintmax_t{300} << 20);  // sparse: no disk used
        return true;
      case Damage::Unreadable:
        std::ofstream(path, std::ios::binary) << "{}";
        std::filesystem::permissions(path, std::filesystem::perms::none);
        return ::geteuid() != 0;  // the superuser reads anything
    }
    return false;
  }

 public:
  // What the game does with each kind of file; what it says goes to said_.
  void ReadSave();
  void WriteSave();
  void LoadPreferences();
  void SavePreferences();
  void ReadBestReplay();
  void WriteReplay();
  void LogEvent();
  void PostScore();
  void OpenLog();

 protected:
  std::filesystem::path folder_;
  std::filesystem::path outside_;
  std::unique_ptr<Engine> engine_;
  // Collects log messages and returned errors alike, so a test need not know which way an action
  // reports.
  std::string said_;
};

// A file of the data folder: its name there and what the game does with it.
struct FileKind {
  const char* name;
  std::string file;
  // Such a row plants the damage at the scratch name, while its action writes the final file.
  bool temporary;  // the game's own scratch name, replaced whatever holds it
  // A file of any size is acceptable here, because its old content is dropped rather than read:
  // the 300 MB case must pass without a message.
  bool emptiedEachLaunch;
  void (DataFolderFilesTest::*use)();
};

std::string LeaderboardFile() {
  return "leaderboard-" + std::string(GPGS_AchievementsManager::kLeaderboardId) + ".txt";
}

class DataFolderFileKindTest : public DataFolderFilesTest, public ::testing::WithParamInterface<FileKind> {};

void DataFolderFilesTest::ReadSave() { said_ += SaveFile(DataFolder() / "Ravelmoor.dat").Read().error; }
void DataFolderFilesTest::WriteSave() { said_ += SaveFile(DataFolder() / "Ravelmoor.dat").Write(SaveData{}).error; }
// Constructing the temporary is the whole action; what it has to say goes to the engine's log and
// from there through the sink to said_.
void DataFolderFilesTest::LoadPreferences() { Preferences(DataFolder() / "preferences.json", GetEngine().GetLog()); }
void DataFolderFilesTest::SavePreferences() {
  Preferences preferences(DataFolder() / "preferences.json", GetEngine().GetLog());
  preferences.SetString("volume", "0.8");
  preferences.Save();
}
void DataFolderFilesTest::ReadBestReplay() {
  said_ += ReplayFile::Read(DataFolder() / "replays" / "best.replay").error;
}
void DataFolderFilesTest::WriteReplay() {
  said_ += ReplayFile::Write(DataFolder() / "replays" / "run-000003.replay", Replay{});
}
// The event is followed by half a second of frames, so work done in later frames still falls
// inside the watched stretch.
void DataFolderFilesTest::LogEvent() {
  OutsideServices::Of(GetEngine()).Analytics().LogEvent("Current_LevelGameScene");
  RunSeconds(0.5);
}
// Signing in comes first, with two seconds of frames before the score is reported and one more
// after it.
void DataFolderFilesTest::PostScore() {
  LocalGameServices& games = OutsideServices::Of(GetEngine()).LocalGames();
  games.Activate();
  games.Authenticate([](SignInStatus) {});
  RunSeconds(2);
  games.ReportScore(83, GPGS_AchievementsManager::kLeaderboardId, "FirstDaily", {});
  RunSeconds(1);
}
void DataFolderFilesTest::OpenLog() { GetEngine().GetLog().OpenFreshFile((DataFolder() / "ravelmoor.log").string()); }

// Every file of the data folder against what may stand at its name: the game never waits,
// never reads without bound, never writes through a link, and names the file it refused. A
// temporary name is the game's own: whatever holds it is replaced, unless it cannot be removed.
TEST_P(DataFolderFileKindTest, TakesOnlyARegularFileOfItsSizeAndSaysWhatItRefused) {
  const FileKind& kind = GetParam();
  const struct {
    Damage damage;
    const char* name;
  } damages[] = {{Damage::Pipe, "a pipe"},
                 {Damage::LinkToZero, "a link to /dev/zero"},
                 {Damage::LinkOutside, "a link out of the folder"},
                 {Damage::Folder, "a folder"},
                 {Damage::Huge, "300 MB"},
                 {Damage::Unreadable, "unreadable"}};
  for (const auto& damage : damages) {
    const std::string label = std::string(kind.name) + " is " + damage.name;
    SCOPED_TRACE(label);
    StartEngine();
    const std::filesystem::path file = DataFolder() / kind.file;
    // A damage this machine cannot show is skipped, such as an unreadable file under the
    // superuser; the next StartEngine clears away what was planted.
    if (!Plant(file, damage.damage)) continue;
    // Messages from starting the engine are dropped, so only what the action says is judged.
    said_.clear();
    // The label must be in place before the alarm is armed, since the handler reads it; snprintf
    // cuts a long one and still ends it with a zero.
    std::snprintf(hungCase, sizeof hungCase, "%s", label.c_str());
    ::alarm(30);
    (this->*kind.use)();
    ::alarm(0);

    std::ifstream outside(outside_);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "not the game's");
    const bool named = said_.find(file.filename().string()) != std::string::npos;
    // For preferences.json.tmp a pipe must vanish without a word, but a folder must be named; for
    // ravelmoor.log only the 300 MB file passes quietly.
    const bool replacedQuietly = (kind.temporary && damage.damage != Damage::Folder) ||
                                 (kind.emptiedEachLaunch && damage.damage == Damage::Huge);
    EXPECT_EQ(named, !replacedQuietly) << said_;
    const bool link = damage.damage == Damage::LinkToZero || damage.damage == Damage::LinkOutside;
    if (link && !kind.temporary) {
      EXPECT_NE(said_.find("symbolic link"), std::string::npos) << "the link was followed: " << said_;
    }
    // The walk includes subfolders, where replays and navigation meshes are written.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder())) {
      const std::string name = entry.path().filename().string();
      const bool scratch =
          name.ends_with(".tmp") || name.ends_with(".part") || name.ends_with(".writing") || name.ends_with(".saving");
      // The planted item itself may stay under a scratch name: a non-empty folder there is
      // refused, not removed.
      EXPECT_TRUE(!scratch || entry.path() == file) << "a temporary file is left behind: " << name;
    }
    if (kind.temporary && damage.damage != Damage::Folder) {
      std::filesystem::path written = file;
      // Drops only the last extension: run-000003.replay.writing becomes run-000003.replay, the
      // file the action was meant to produce.
      written.replace_extension();
      // symlink_status looks at the name itself, so a planted link moved into the final place
      // would not count as a regular file.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(written))) << written;
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    }
  }
}

// Where a file is written through a scratch name, that name has a row of its own. The row names
// become test names, hence letters and underscores only.
INSTANTIATE_TEST_SUITE_P(
    EveryFile, DataFolderFileKindTest,
    ::testing::Values(
        FileKind{"save", "Ravelmoor.dat", false, false, &DataFolderFilesTest::ReadSave},
        FileKind{"save_written", "Ravelmoor.dat.saving", true, false, &DataFolderFilesTest::WriteSave},
        FileKind{"preferences", "preferences.json", false, false, &DataFolderFilesTest::LoadPreferences},
        FileKind{"preferences_written", "preferences.json.tmp", true, false, &DataFolderFilesTest::SavePreferences},
        FileKind{"best_replay", "replays/best.replay", false, false, &DataFolderFilesTest::ReadBestReplay},
        FileKind{"replay_written", "replays/run-000003.replay.writing", true, false, &DataFolderFilesTest::WriteReplay},
        FileKind{"analytics", LocalAnalytics::kFileName, false, false, &DataFolderFilesTest::LogEvent},
        FileKind{"leaderboard", LeaderboardFile(), false, false, &DataFolderFilesTest::PostScore},
        FileKind{"leaderboard_written", LeaderboardFile() + ".part", true, false, &DataFolderFilesTest::PostScore},
        FileKind{"log", "ravelmoor.log", false, true, &DataFolderFilesTest::OpenLog},
        FileKind{"navigation_cache", "navmesh/Yard.navmesh", false, false, &DataFolderFilesTest::LoadYard},
        FileKind{"navigation_cache_written", "navmesh/Yard.navmesh.writing", true, false,
                 &DataFolderFilesTest::LoadYard}),
    [](const ::testing::TestParamInfo<FileKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelmoor::testing
