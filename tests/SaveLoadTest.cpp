/*
 * Runs the game's save component against real files and checks what a save, load or delete does to
 * the game state, the file and the log. Tests change the live state through the fixture's
 * accessors, call the component, then compare memory with the file, which File() opens separately
 * at the same path. Log counts carry much of the proof, so SetUp empties infos once the scene is
 * up and later counts cover the test's own calls. The failure tests put junk, a folder or a locked
 * parent folder in the way and expect the state in memory to stay as it was.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveLoad.h"
#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "tests/support/GameRunFixture.h"

namespace ravelmoor::testing {
namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected text also
// fails when the file is missing.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The run scene is the fixture: it holds the save component and the game state on the small
// test catalogues (3 vehicles, 2 environments, 2 achievements).
class SaveLoadTest : public GameRunFixture {
 protected:
  // The scene must be loaded and have run a frame before Save() or Game() is used. Clearing infos
  // afterwards keeps lines logged during start-up out of InfoCount; errors is not cleared here, so
  // a start-up error can still fail a test that expects none.
  void SetUp() override {
    LoadRun();
    RunFrames(1);
    infos.clear();
  }
  // Looks the component up through its static instance at each call and dereferences it unchecked,
  // so it needs the scene from SetUp.
  SaveLoad& Save() { return *SaveLoad::instance.Get(); }
  std::vector<Players>& Vehicles() { return Game().playerData->players; }
  std::vector<Environments>& EnvironmentEntries() { return Game().envData->enviornments; }
  AchievementData& Statistics() { return *Game().achievementData; }
  // A separate SaveFile on the component's path: tests can plant a record or read one back without
  // going through the component's own load and save.
  SaveFile File() { return SaveFile(Save().FilePath()); }

  // A state unlike the designers' starting values in every saved member.
  void ChangeEverything() {
    // Several later tests spell out the results of these values, so a change here must be carried
    // over to the record, reload and delete tests.
    GameManager& game = Game();
    game.policyAccepted = true;
    game.adCounter = 2;
    game.totalCurrency = 123456789.0 + 0.1;  // not a whole number, so every bit of it counts
    game.modifyCoupon = 7;
    game.gemCount = 42;
    game.selectedGameMusic = 1;
    game.highestScore = 83.99f;
    game.adTimer = 12.345f;
    game.thirdPersonCamera = true;
    Statistics().numberOfCarsUnlocked = 2;
    Statistics().numberOfEnvUnlocked = 2;
    Statistics().policeCarsDestroyed = 31;
    Statistics().policeVansDestroyed = 9;
    Statistics().achievements[1].complete = true;
    Vehicles()[0].selected = false;
    Vehicles()[2].purchased = true;
    Vehicles()[2].selected = true;
    // One colour is changed on vehicle 1 and the other on vehicle 2, so a record that swapped the
    // two colour arrays or shifted an index would not match.
    Vehicles()[1].primaryColorCode = 11;
    Vehicles()[2].secondaryColorCode = 12;
    EnvironmentEntries()[0].selected = false;
    EnvironmentEntries()[1].purchased = true;
    EnvironmentEntries()[1].selected = true;
  }
};

// The adTimer check tells an untouched state from a reset one: a reset sets it to 300, as the
// delete test shows, while here it must still be 0.
TEST_F(SaveLoadTest, AFirstLaunchLoadsNothingAndKeepsTheDesignersValues) {
  Save().Load();
  EXPECT_EQ(InfoCount("Loaded"), 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(std::filesystem::exists(Save().FilePath()));
  EXPECT_EQ(Game().totalCurrency, 0);
  EXPECT_EQ(Game().adTimer, 0) << "no reset is applied: the game state's own starting value stays";
  EXPECT_TRUE(Vehicles()[0].purchased);
  EXPECT_FALSE(Vehicles()[1].purchased);
  EXPECT_EQ(Vehicles()[1].primaryColorCode, 3);
  EXPECT_EQ(Statistics().numberOfCarsUnlocked, 1);
}

TEST_F(SaveLoadTest, TheFileSitsInTheDataFolder) { EXPECT_EQ(Save().FilePath(), DataFolder() / "Ravelmoor.dat"); }

TEST_F(SaveLoadTest, ASaveAndALoadGiveBackEveryValueExactly) {
  ChangeEverything();
  Save().Save();
  EXPECT_EQ(InfoCount("Saved"), 1);
  // Taken before the wipe, as the reference for the whole-record comparisons below.
  const SaveData saved = Save().MakeRecord(Game());

  // Wipe everything the file carries, then load it back.
  Save().ResetData();
  // Both get a value that differs from the saved one, so a load that skipped them would show.
  Game().totalCurrency = 1;
  Game().highestScore = 1;
  Save().Load();
  EXPECT_EQ(InfoCount("Loaded"), 1);
  // Comparing bit patterns demands the identical value. The sum is far above 2^24 (16777216),
  // where a float can no longer hold each whole number, so a trip through single precision would
  // change the bits.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(Game().totalCurrency), std::bit_cast<std::uint64_t>(123456789.0 + 0.1));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(Game().highestScore), std::bit_cast<std::uint32_t>(83.99f));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(Game().adTimer), std::bit_cast<std::uint32_t>(12.345f));
  EXPECT_EQ(Save().MakeRecord(Game()), saved);
  EXPECT_TRUE(Game().policyAccepted);
  EXPECT_EQ(Game().modifyCoupon, 7);
  EXPECT_EQ(Statistics().policeCarsDestroyed, 31);
  EXPECT_TRUE(Statistics().achievements[1].complete);
  EXPECT_TRUE(Vehicles()[2].selected);
  EXPECT_EQ(Vehicles()[1].primaryColorCode, 11);
  EXPECT_TRUE(EnvironmentEntries()[1].selected);

  // Loading again over an already loaded state shows that a load sets values rather than adding to
  // them.
  Save().Load();
  EXPECT_EQ(Save().MakeRecord(Game()), saved) << "a second load of the same file gives the same state";
}

// Checks the record as it lies on disk, where the round-trip test compares states in memory. A
// mistake made the same way in saving and loading would cancel out there but shows here.
TEST_F(SaveLoadTest, ASavedRecordHasOneElementPerEntryAndTheUnusedMembersEmpty) {
  ChangeEverything();
  Save().Save();
  const SaveFile::ReadResult read = File().Read();
  ASSERT_TRUE(read.data) << read.error;
  const SaveData& record = *read.data;
  // Vehicle 0 is owned from the start and vehicle 2 through ChangeEverything, so the middle
  // element stays false.
  EXPECT_EQ(record.purchased, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(record.selected, (std::vector<bool>{false, false, true}));
  // 11 is the colour given to vehicle 1; 1 and 5 are the catalogue's own values. The secondary
  // colours work the same way, with 12 set on vehicle 2 and 2 and 4 left from the catalogue.
  EXPECT_EQ(record.carPrimaryColor, (std::vector<std::int32_t>{1, 11, 5}));
  EXPECT_EQ(record.carSecondaryColor, (std::vector<std::int32_t>{2, 4, 12}));
  EXPECT_EQ(record.envPurchased, (std::vector<bool>{true, true}));
  EXPECT_EQ(record.selectedEnv, (std::vector<bool>{false, true}));
  EXPECT_EQ(record.achieved, (std::vector<bool>{false, true}));
  EXPECT_FALSE(record.activeAch.has_value());
  EXPECT_FALSE(record.enviornments.has_value());
  EXPECT_FALSE(record.firstTime);
  EXPECT_FALSE(record.tutorialComplete);
  EXPECT_EQ(record.currency, 123456789.0 + 0.1);
  EXPECT_EQ(record.numberOfVehiclesUnlocked, 2);
  EXPECT_EQ(record.numberOfPoliceVansDestroyed, 9);
  EXPECT_EQ(record.adTimer, 12.345f);
}

// The first-run hint's flag goes to the file and back, so the hint shows on one run only; a new
// game shows it again.
TEST_F(SaveLoadTest, TheFirstRunHintsFlagIsSavedLoadedAndReset) {
  Game().tutorialComplete = true;
  Save().Save();
  const SaveFile::ReadResult read = File().Read();
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_TRUE(read.data->tutorialComplete);

  // Cleared in memory first, so the true value expected below can come from the file alone.
  Game().tutorialComplete = false;
  Save().Load();
  EXPECT_TRUE(Game().tutorialComplete);

  Save().Delete();
  EXPECT_FALSE(Game().tutorialComplete);
}

// ChangeEverything moves the state away from the starting values first, so the checks after Delete
// show real resets. The preference is set because Delete must clear stored preferences along with
// the file.
TEST_F(SaveLoadTest, DeleteErasesTheFileAndResetsToANewGame) {
  ChangeEverything();
  Save().Save();
  Preferences& preferences = GetEngine().GetApp().GetPreferences();
  preferences.SetString("quality", "low");
  Save().Delete();

  EXPECT_FALSE(std::filesystem::exists(Save().FilePath())) << "nothing is written until the next save";
  EXPECT_FALSE(preferences.HasKey("quality"));
  EXPECT_EQ(InfoCount("Binary File Deleted and saved"), 1);
  // This one line comes from the save made before the delete; the delete itself logs no further
  // "Saved", in keeping with the file being gone.
  EXPECT_EQ(InfoCount("Saved"), 1);
  const GameManager& game = Game();
  EXPECT_EQ(game.totalCurrency, 0);
  EXPECT_EQ(game.gemCount, 0);
  EXPECT_EQ(game.modifyCoupon, 0);
  EXPECT_EQ(game.adCounter, 0);
  // A new game starts the timer at 300, unlike the untouched first-launch state, where it is 0.
  EXPECT_EQ(game.adTimer, 300);
  EXPECT_FALSE(game.policyAccepted);
  EXPECT_EQ(game.highestScore, 0);
  EXPECT_EQ(game.selectedGameMusic, 0);
  EXPECT_FALSE(game.thirdPersonCamera);
  EXPECT_EQ(Statistics().policeCarsDestroyed, 0);
  EXPECT_EQ(Statistics().policeVansDestroyed, 0);
  EXPECT_EQ(Statistics().numberOfCarsUnlocked, 1);
  EXPECT_EQ(Statistics().numberOfEnvUnlocked, 1);
  EXPECT_TRUE(Statistics().achievements[1].complete) << "achievements are left as they were";
  // Only vehicle 0 ends up owned and selected, although ChangeEverything had moved the selection
  // to vehicle 2. Colours are compared with each vehicle's own defaults, so the loop holds for
  // other catalogue values too.
  for (std::size_t i = 0; i < Vehicles().size(); ++i) {
    const Players& vehicle = Vehicles()[i];
    EXPECT_EQ(vehicle.purchased, i == 0) << "vehicle " << i;
    EXPECT_EQ(vehicle.selected, i == 0) << "vehicle " << i;
    EXPECT_EQ(vehicle.primaryColorCode, vehicle.defaultPrimaryColor) << "vehicle " << i;
    EXPECT_EQ(vehicle.secondaryColorCode, vehicle.defaultSecondaryColor) << "vehicle " << i;
    EXPECT_EQ(vehicle.carId, static_cast<int>(i));
  }
  EXPECT_TRUE(EnvironmentEntries()[0].purchased) << "environment 0 is left as it was";
  EXPECT_FALSE(EnvironmentEntries()[0].selected) << "environment 0 is left as it was";
  EXPECT_FALSE(EnvironmentEntries()[1].purchased);
  EXPECT_FALSE(EnvironmentEntries()[1].selected);

  // The reset lives in memory until this save; reading 300 back shows that the new file carries
  // the reset state and not the deleted one.
  Save().Save();
  const SaveFile::ReadResult read = File().Read();
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(read.data->adTimer, 300) << "the next save writes the reset state";
}

TEST_F(SaveLoadTest, DeleteWithoutAFileResetsWithoutAnError) {
  Game().gemCount = 9;
  Save().Delete();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(Game().gemCount, 0);
  EXPECT_EQ(InfoCount("Binary File Deleted and saved"), 1);
}

// The file holds 500 while memory holds 900, so either slip shows: a save in cheat mode would
// change the bytes, and a load would bring back 500. The single "Saved" line belongs to the save
// made before cheat mode was switched on.
TEST_F(SaveLoadTest, CheatModeNeitherWritesNorReads) {
  Game().totalCurrency = 500;
  Save().Save();
  const std::string before = ReadBytes(Save().FilePath());
  Game().cheatModeActivted = true;
  Game().totalCurrency = 900;
  Game().UnlockAllVehicles();
  Save().Save();
  EXPECT_EQ(ReadBytes(Save().FilePath()), before);
  Save().Load();
  EXPECT_EQ(Game().totalCurrency, 900) << "a load in cheat mode changes nothing";
  EXPECT_EQ(InfoCount("Saved"), 1);
  EXPECT_EQ(InfoCount("Loaded"), 0);
}

// Array lengths to put in the file, set against catalogues of 3 vehicles, 2 environments and 2
// achievements.
struct LengthCase {
  std::size_t vehicles;      // elements in the file's vehicle arrays
  std::size_t environments;  // elements in the file's environment arrays
  std::size_t achievements;
};

// Uses WithParamInterface because the base fixture is already a test class; TestWithParam would
// bring in a second ::testing::Test base.
class SaveLoadLengthTest : public SaveLoadTest, public ::testing::WithParamInterface<LengthCase> {};

// Entries below the file's length take the file's value, later ones keep the designed value, and
// surplus file elements have no entry to go to. The single values must load whatever the array
// lengths are.
TEST_P(SaveLoadLengthTest, ArraysAndCataloguesMatchOverTheirCommonLength) {
  const LengthCase& c = GetParam();
  SaveData record;
  record.currency = 777;
  record.numberOfPoliceCarsDestroyed = 4;
  // Every element says the opposite of the designers' values, so the copied ones show.
  record.purchased = std::vector<bool>(c.vehicles, true);
  record.selected = std::vector<bool>(c.vehicles, false);
  record.carPrimaryColor = std::vector<std::int32_t>(c.vehicles, 20);
  record.carSecondaryColor = std::vector<std::int32_t>(c.vehicles, 21);
  record.envPurchased = std::vector<bool>(c.environments, true);
  record.selectedEnv = std::vector<bool>(c.environments, false);
  record.achieved = std::vector<bool>(c.achievements, true);
  ASSERT_EQ(File().Write(record).error, "");
  // Copies, not references: the load changes the live catalogues, and the loops below need the
  // values from before it.
  const std::vector<Players> designed = Vehicles();
  const std::vector<Environments> designedEnvironments = EnvironmentEntries();

  Save().Load();
  EXPECT_EQ(InfoCount("Loaded"), 1);
  EXPECT_EQ(Game().totalCurrency, 777);
  EXPECT_EQ(Statistics().policeCarsDestroyed, 4);
  for (std::size_t i = 0; i < Vehicles().size(); ++i) {
    // With one element in the file, vehicle 0 must show the file's values (owned, not selected,
    // colours 20 and 21), while vehicles 1 and 2 must match their designed entries.
    const bool fromFile = i < c.vehicles;
    const Players& vehicle = Vehicles()[i];
    EXPECT_EQ(vehicle.purchased, fromFile ? true : designed[i].purchased) << "vehicle " << i;
    EXPECT_EQ(vehicle.selected, fromFile ? false : designed[i].selected) << "vehicle " << i;
    EXPECT_EQ(vehicle.primaryColorCode, fromFile ? 20 : designed[i].primaryColorCode) << "vehicle " << i;
    EXPECT_EQ(vehicle.secondaryColorCode, fromFile ? 21 : designed[i].secondaryColorCode) << "vehicle " << i;
  }
  for (std::size_t i = 0; i < EnvironmentEntries().size(); ++i) {
    const bool fromFile = i < c.environments;
    EXPECT_EQ(EnvironmentEntries()[i].purchased, fromFile ? true : designedEnvironments[i].purchased)
        << "environment " << i;
    EXPECT_EQ(EnvironmentEntries()[i].selected, fromFile ? false : designedEnvironments[i].selected)
        << "environment " << i;
  }
  for (std::size_t i = 0; i < Statistics().achievements.size(); ++i) {
    // Achievements start incomplete and the file holds true throughout, so an entry is complete
    // exactly when the file had an element for it.
    EXPECT_EQ(Statistics().achievements[i].complete, i < c.achievements) << "achievement " << i;
  }
}

// In order: arrays shorter than the catalogues, present but empty, of equal length, and longer. In
// the last case vehicle elements 3 and 4 have no counterpart.
INSTANTIATE_TEST_SUITE_P(Lengths, SaveLoadLengthTest,
                         ::testing::Values(LengthCase{1, 1, 1}, LengthCase{0, 0, 0}, LengthCase{3, 2, 2},
                                           LengthCase{5, 4, 6}));

// Differs from the zero-length case above: here the arrays are not set in the record at all, and
// the load must still take the single values such as gemCount.
TEST_F(SaveLoadTest, AbsentArraysLeaveTheCataloguesAsTheyAre) {
  SaveData record;
  record.gemCount = 3;
  ASSERT_EQ(File().Write(record).error, "");
  const std::vector<Players> designed = Vehicles();
  Save().Load();
  EXPECT_EQ(Game().gemCount, 3);
  for (std::size_t i = 0; i < designed.size(); ++i) {
    EXPECT_EQ(Vehicles()[i].purchased, designed[i].purchased) << "vehicle " << i;
    EXPECT_EQ(Vehicles()[i].primaryColorCode, designed[i].primaryColorCode) << "vehicle " << i;
  }
}

TEST_F(SaveLoadTest, AnUnreadableFileLeavesTheStateAndIsReplacedByTheNextSave) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the load opens it.
  std::ofstream(Save().FilePath(), std::ios::binary) << "this is no save file";
  Game().totalCurrency = 250;
  // Not a starting value, so a load that reset the catalogue on failure would be noticed.
  Vehicles()[1].purchased = true;
  Save().Load();
  EXPECT_EQ(InfoCount("Loaded"), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Ravelmoor.dat"), std::string::npos) << errors[0];
  EXPECT_EQ(Game().totalCurrency, 250);
  EXPECT_TRUE(Vehicles()[1].purchased);
  // The player's message must give the full path of the kept copy, so that the file can be found.
  EXPECT_NE(Save().ProblemForPlayer().find(File().KeptCopyPath(1).string()), std::string::npos)
      << Save().ProblemForPlayer();

  // The failed load has already moved the junk to the first kept name, so this save finds its own
  // name free.
  Save().Save();
  const SaveFile::ReadResult read = File().Read();
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(read.data->currency, 250);
  EXPECT_EQ(ReadBytes(File().KeptCopyPath(1)), "this is no save file") << "the unreadable file is kept aside";
}

// Marks a folder immutable (no name in it can be added, moved or removed, even by the superuser)
// for as long as it lives; Held() is false where the file system has no such mark.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const std::filesystem::path& folder)
      : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // Held only if the folder opened and the mark was really set; without the needed rights the
    // ioctl fails and the test skips.
    held_ = descriptor_ >= 0 && SetFlag(true);
  }
  // The mark must come off before the descriptor closes, because SetFlag works through it. It must
  // also be gone before the test folder is cleaned up, since names in a marked folder cannot be
  // removed. As a local in the test body, the object is destroyed before TearDown, also after a
  // failed ASSERT.
  ~ImmutableFolder() {
    if (held_) SetFlag(false);
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  bool Held() const { return held_; }

 private:
  // Reads the flags first and changes one bit, because the set call replaces the whole set and
  // would otherwise drop the folder's other attributes.
  bool SetFlag(bool on) {
    int flags = 0;
    if (::ioctl(descriptor_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    return ::ioctl(descriptor_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  int descriptor_;
  bool held_ = false;
};

// The folder lets no name be moved, so the unreadable file cannot be moved: it stays, no save
// replaces it, and the player is told both.
TEST_F(SaveLoadTest, AnUnreadableFileThatCannotBeMovedIsNotSavedOver) {
  // Must come before the lock, which would refuse to create a new name.
  std::ofstream(Save().FilePath(), std::ios::binary) << "the first 758 bytes of a save";
  const ImmutableFolder locked(Save().FilePath().parent_path());
  if (!locked.Held()) GTEST_SKIP() << "no immutable folders here (needs the superuser and a file system that has them)";
  Save().Load();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("could not be moved aside"), std::string::npos) << errors[0];
  EXPECT_NE(Save().ProblemForPlayer().find("could not be read"), std::string::npos) << Save().ProblemForPlayer();

  Game().totalCurrency = 250;
  Save().Save();
  EXPECT_EQ(InfoCount("Saved"), 0);
  // The mark guards the folder's names, not the contents of files already in it, so a save that
  // wrote into the existing file in place would be caught here.
  EXPECT_EQ(ReadBytes(Save().FilePath()), "the first 758 bytes of a save");
  EXPECT_NE(Save().ProblemForPlayer().find("Your progress was not saved"), std::string::npos)
      << Save().ProblemForPlayer();
  EXPECT_EQ(Game().totalCurrency, 250) << "the game plays on with what it has";
}

TEST_F(SaveLoadTest, AFailedSaveIsReportedAndTheNextSaveWrites) {
  // A folder that is not empty stands at the save path; a file cannot be renamed over it.
  std::filesystem::create_directories(Save().FilePath() / "in-the-way");
  Game().gemCount = 4;
  Save().Save();
  EXPECT_EQ(InfoCount("Saved"), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(Game().gemCount, 4);

  // Clears the obstacle, so the same component can show that one failed save does not block later
  // ones.
  std::filesystem::remove_all(Save().FilePath());
  Save().Save();
  EXPECT_EQ(InfoCount("Saved"), 1);
  const SaveFile::ReadResult read = File().Read();
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(read.data->gemCount, 4);
}

// Loads the scene a second time while the first save component lives on. The instance must still
// be the same object, and no second component may remain after the frames have run.
TEST_F(SaveLoadTest, ALaterCopyDestroysItselfAndLoadsNothing) {
  SaveLoad& first = Save();
  GetWorld().LoadScene("GameTestRun");
  RunFrames(2);
  EXPECT_EQ(SaveLoad::instance.Get(), &first);
  int saveComponents = 0;
  // Adds one for each object that carries a SaveLoad, since the comparison counts as 0 or 1.
  GetWorld().ForEachObject([&](GameObject& object) { saveComponents += object.GetComponent<SaveLoad>() != nullptr; });
  EXPECT_EQ(saveComponents, 1);
  EXPECT_EQ(InfoCount("Loaded"), 1) << "only the game state's copy reloads, through the first save component";
}

}  // namespace
}  // namespace ravelmoor::testing
