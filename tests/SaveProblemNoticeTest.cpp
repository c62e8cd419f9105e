/*
 * Checks the menu label that tells the player about trouble with the save file. The first tests
 * use a small test menu: a test may prepare the save path, starts the menu, and reads the label's
 * visibility and text after some frames. The message comes from the save component, which reports
 * an unreadable file at start and a failed save later. A last test repeats the fresh and the
 * unreadable case on the shipped main menu.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "persistence/SaveFile.h"
#include "persistence/SaveLoad.h"
#include "platform/ui/Text.h"
#include "screens/SaveProblemNotice.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// A menu of the save component, the game state and the notice, as the player starts it.
class SaveProblemNoticeTest : public GameRunFixture {
 protected:
  // Called by each test, not from SetUp, because the file is read while the scene starts and a
  // test must be able to put a damaged one there first.
  void StartMenu() {
    ASSERT_TRUE(GetWorld().LoadSceneNow("SaveNoticeTest")) << (errors.empty() ? "" : errors.back());
    RunFrames(2);
  }
  std::filesystem::path SavePath() const { return DataFolder() / "Ravelmoor.dat"; }
  GameObject& Label() { return Find("Menu/SaveNotice"); }
  const std::string& Shown() { return Label().GetComponent<Text>()->text; }
};

TEST_F(SaveProblemNoticeTest, NothingToTellHidesTheLabel) {
  StartMenu();
  EXPECT_FALSE(Label().IsActiveSelf());
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(SaveLoad::instance->ProblemForPlayer(), "");
}

TEST_F(SaveProblemNoticeTest, AnUnreadableSaveIsToldWithWhereItWasKeptAndTheGameGoesOn) {
  std::ofstream(SavePath(), std::ios::binary) << "half a save";
  StartMenu();
  ASSERT_TRUE(Label().IsActiveSelf());
  const std::filesystem::path kept = SaveFile(SavePath()).KeptCopyPath(1);
  EXPECT_THAT(Shown(), HasSubstr("could not be read"));
  EXPECT_THAT(Shown(), HasSubstr(kept.string()));
  EXPECT_TRUE(std::filesystem::exists(kept));

  // The game plays on and saves afresh; what happened to the old file stays on the menu.
  Game().totalCurrency = 300;
  SaveLoad::instance->Save();
  EXPECT_TRUE(SaveFile(SavePath()).Read().data);
  RunSeconds(0.3);
  // The message about the unreadable file outlasts a successful save, unlike the failed-save
  // message in the next test, which goes away.
  EXPECT_TRUE(Label().IsActiveSelf());
  EXPECT_THAT(Shown(), HasSubstr(kept.string()));
}

TEST_F(SaveProblemNoticeTest, AFailedSaveIsToldUntilASaveSucceeds) {
  StartMenu();
  std::filesystem::create_directories(SavePath() / "in-the-way");
  SaveLoad::instance->Save();
  RunSeconds(0.3);
  ASSERT_TRUE(Label().IsActiveSelf());
  EXPECT_THAT(Shown(), HasSubstr("Your progress could not be saved"));
  EXPECT_THAT(Shown(), HasSubstr("tries again at the next save"));

  std::filesystem::remove_all(SavePath());
  SaveLoad::instance->Save();
  RunSeconds(0.3);
  EXPECT_FALSE(Label().IsActiveSelf());
  EXPECT_EQ(Shown(), "");
}

TEST_F(SaveProblemNoticeTest, WithoutItsLabelItWarnsOnce) {
  StartMenu();
  Find("Menu").GetComponent<SaveProblemNotice>()->noticeText.Reset();
  // A second spans many frames, so a warning given at each update would show as more than one
  // entry.
  RunSeconds(1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("noticeText is not set"));
}

}  // namespace
// The shipped main menu tells a player whose save could not be read, on its panel, and says nothing
// on a fresh install.
TEST(ShippedMenuSaveNoticeTest, TheMainMenuToldOfAnUnreadableSaveAndSilentOtherwise) {
  const std::filesystem::path folder = FreshTestFolder("menu-notice");
  {
    // The block ends this engine before the second one starts, as SaveLoad::instance is one static
    // for the whole process.
    ShippedEngine fresh(folder / "fresh");
    ASSERT_TRUE(fresh.Start("MainMenu"));
    fresh.RunSeconds(0.5);
    EXPECT_FALSE(fresh.Find("Canvas/SaveNotice").IsActiveSelf());
  }
  // An ofstream does not create folders; without this line nothing would be written and the engine
  // would see a fresh install.
  std::filesystem::create_directories(folder / "damaged");
  std::ofstream(folder / "damaged" / "Ravelmoor.dat", std::ios::binary) << "not a save at all";
  ShippedEngine damaged(folder / "damaged");
  ASSERT_TRUE(damaged.Start("MainMenu"));
  damaged.RunSeconds(0.5);
  EXPECT_TRUE(damaged.Find("Canvas/SaveNotice").IsActiveSelf());
  EXPECT_THAT(damaged.Get<Text>("Canvas/SaveNotice/Message").text, HasSubstr("could not be read"));
  EXPECT_THAT(damaged.Get<Text>("Canvas/SaveNotice/Message").text, HasSubstr("Ravelmoor.dat.unreadable"));
  std::filesystem::remove_all(folder);
}

}  // namespace ravelmoor::testing
