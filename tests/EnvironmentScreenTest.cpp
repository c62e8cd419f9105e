/*
 * Checks the screen where places are browsed, bought and started, from its labels and buttons
 * through to the save file. Open loads the EnvironmentPick scene and sets the cash; Press clicks a
 * button and runs a frame so the labels can follow. The tests then compare what is shown with the
 * catalogue, the GameManager's state and the record read back from disk. The catalogue is shared,
 * changeable state, and some tests write its flags directly to set up a case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "garage/EnviornmentPurchaseSystem.h"
#include "persistence/SaveFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The environment screen on the test catalogue: "Town" (owned, selected, scene "GameTestRun") and
// "Docks" ($500, scene "Docks"), driven through its buttons as a player does.
class EnvironmentScreenTest : public EngineFixture {
 protected:
  EnvironmentScreenTest() { RegisterGameTypes(GetEngine()); }

  // The cash is written after the load, so it stands whatever the load put there. Two frames then
  // let the screen refresh before anything is read.
  void Open(double cash = 0) {
    ASSERT_TRUE(GetWorld().LoadSceneNow("EnvironmentPick"));
    GameManager::instance->totalCurrency = cash;
    RunFrames(2);
  }
  // Gives the live catalogue rather than a copy, so a test can change a place's flags through it
  // as well as read them.
  EnviornmentData& Catalogue() { return *GameManager::instance->envData; }
  Button& Control(const char* name) { return *Find(std::string("Canvas/") + name).GetComponent<Button>(); }
  bool Shows(const char* name) { return Find(std::string("Canvas/") + name).IsActiveSelf(); }
  std::string Label(const char* name) { return Find(std::string("Canvas/") + name).GetComponent<Text>()->text; }
  // Presses, then lets the screen's refresh catch up.
  void Press(const char* name) {
    Control(name).Click();
    RunFrames(1);
  }
  // Reads the file again on each call, so the result shows what has really reached the disk. It is
  // empty when no record could be read.
  std::optional<SaveData> Saved() { return SaveFile(DataFolder() / "Ravelmoor.dat").Read().data; }
};

TEST_F(EnvironmentScreenTest, OpensOnTheSelectedPlaceAndStepsWithinTheList) {
  Open(1234.5);
  EXPECT_EQ(Label("Name"), "Town");
  EXPECT_EQ(Label("Price"), "Purchased");
  EXPECT_TRUE(Shows("Price")) << "the price label is shown by the refresh";
  EXPECT_EQ(Label("Bank"), "1234") << "half to even, no prefix";
  EXPECT_TRUE(Shows("Start"));
  EXPECT_FALSE(Shows("Buy"));
  // Town is the first entry, so there is nothing to step back to.
  EXPECT_FALSE(Control("Previous").interactable);
  EXPECT_TRUE(Find("Town").IsActiveSelf());
  Press("Next");
  EXPECT_EQ(Label("Name"), "Docks");
  EXPECT_EQ(Label("Price"), "$500");
  EXPECT_TRUE(Find("Docks").IsActiveSelf());
  EXPECT_FALSE(Find("Town").IsActiveSelf());
  EXPECT_FALSE(Control("Next").interactable) << "the last place";
  EXPECT_TRUE(Control("Previous").interactable);
  // Calls the method directly because the button is disabled here. This shows that Next keeps to
  // the list by itself and does not depend on the button's state.
  Find("Screen").GetComponent<EnviornmentPurchaseSystem>()->Next();
  RunFrames(1);
  EXPECT_EQ(Label("Name"), "Docks") << "a call past the end stays at the end";
}

TEST_F(EnvironmentScreenTest, TheBankIsWrittenAsOnTheVehicleGarage) {
  struct Case {
    double cash;
    const char* shown;
  };
  // Ties go to the even number, so 2.5 shows 2 and 3.5 shows 4. Seven digits are written out in
  // full; from eight on the exponent form takes over with at most seven significant digits, so
  // 12345678 becomes 1.234568E+07.
  const Case cases[] = {
      {0, "0"}, {2.5, "2"}, {3.5, "4"}, {9999999, "9999999"}, {10000000, "1E+07"}, {12345678, "1.234568E+07"},
  };
  Open();
  // The screen stays open throughout, so the label has to follow each new amount within one frame.
  for (const Case& c : cases) {
    GameManager::instance->totalCurrency = c.cash;
    RunFrames(1);
    EXPECT_EQ(Label("Bank"), c.shown) << c.cash;
  }
}

TEST_F(EnvironmentScreenTest, TheBuyButtonIsUsableFromExactlyThePrice) {
  // Docks costs 500. The 499.75 case shows that the exact cash is compared: rounded to a whole
  // number it would be 500 and the button would wrongly be usable.
  const struct {
    double cash;
    bool usable;
  } cases[] = {{499, false}, {499.75, false}, {500, true}, {501, true}};
  Open();
  Press("Next");
  for (const auto& c : cases) {
    GameManager::instance->totalCurrency = c.cash;
    RunFrames(1);
    // Too little cash leaves the button visible and merely disables it, so visibility is expected
    // to be the same in every case.
    EXPECT_TRUE(Shows("Buy")) << c.cash;
    EXPECT_FALSE(Shows("Start")) << c.cash;
    EXPECT_EQ(Control("Buy").interactable, c.usable) << c.cash;
  }
}

TEST_F(EnvironmentScreenTest, BuyingCostsThePriceCountsSavesShowsPurchasedAndDoesNotSelect) {
  Open(800);
  Press("Next");
  Press("Buy");
  GameManager& game = *GameManager::instance.Get();
  // The price of 500 is taken from 800.
  EXPECT_DOUBLE_EQ(game.totalCurrency, 300);
  EXPECT_TRUE(Catalogue().enviornments[1].purchased);
  EXPECT_EQ(game.achievementData->numberOfEnvUnlocked, 2);
  EXPECT_TRUE(Catalogue().enviornments[0].selected) << "buying does not select";
  EXPECT_FALSE(Catalogue().enviornments[1].selected);
  EXPECT_EQ(Label("Price"), "Purchased");
  EXPECT_TRUE(Shows("Start"));
  EXPECT_FALSE(Shows("Buy"));
  const std::optional<SaveData> saved = Saved();
  // Stops here if nothing was saved, since the lines below read through the optional.
  ASSERT_TRUE(saved) << "the purchase saves at once";
  EXPECT_EQ(saved->currency, 300);
  EXPECT_EQ(saved->numberOfEnvUnlocked, 2);
  // The saved lists hold one flag per place in catalogue order, Town first and Docks second.
  EXPECT_EQ(saved->envPurchased, (std::vector<bool>{true, true}));
  EXPECT_EQ(saved->selectedEnv, (std::vector<bool>{true, false}));
  const AudioSource& purchase = *Find("Music/Purchase").GetComponent<AudioSource>();
  EXPECT_TRUE(purchase.IsPlaying()) << "the purchase sound";
}

TEST_F(EnvironmentScreenTest, StartSelectsSavesAtOnceAndLoadsTheSceneFixedAtThePressOneSecondLater) {
  Open();
  // Owning Docks is set directly, so Start is offered without any cash or purchase.
  Catalogue().enviornments[1].purchased = true;
  Press("Next");
  Press("Start");
  GameManager& game = *GameManager::instance.Get();
  EXPECT_FALSE(Catalogue().enviornments[0].selected);
  EXPECT_TRUE(Catalogue().enviornments[1].selected);
  EXPECT_EQ(game.selectedEnv, 1);
  const std::optional<SaveData> saved = Saved();
  ASSERT_TRUE(saved) << "the start saves before the wait";
  EXPECT_EQ(saved->selectedEnv, (std::vector<bool>{false, true}));
  Press("Previous");  // stepping away during the wait changes nothing
  // The wait began at the Start press. These 0.9 s, with the frames of the presses, stay short of
  // one second, and the next 0.2 s go past it.
  RunSeconds(0.9);
  EXPECT_EQ(GetWorld().ActiveSceneName(), "EnvironmentPick");
  RunSeconds(0.2);
  // Docks loads although the screen had been stepped back to Town, so the choice was taken at the
  // press.
  EXPECT_EQ(GetWorld().ActiveSceneName(), "Docks");
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(EnvironmentScreenTest, WithNothingSelectedTheScreenOpensAtTheDesignedPosition) {
  // The designers start this copy of the screen at the docks.
  std::ifstream file(std::filesystem::path(RAVELMOOR_TEST_CONTENT_DIR) / "scenes" / "EnvironmentPick.json");
  std::string scene((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string type = "\"type\": \"EnviornmentPurchaseSystem\",";
  // Adds the field right behind the component's type. The text in the scene file must match
  // exactly, spaces included: if it is not found, replace is given an invalid position and throws.
  scene.replace(scene.find(type), type.size(), type + " \"currentEnv\": 1,");
  const struct {
    bool townSelected;
    const char* shown;
  } cases[] = {{true, "Town"}, {false, "Docks"}};
  // With Town selected the screen opens there in spite of currentEnv 1. With nothing selected,
  // currentEnv decides and index 1 is Docks.
  for (const auto& c : cases) {
    // The first load makes the catalogue reachable through the GameManager. The flags are then
    // edited, and the second load opens the screen on them.
    ASSERT_TRUE(GetWorld().LoadSceneNow("EnvironmentPick", &scene));
    // As after a reset that cleared the later places' selection while the first was not selected.
    Catalogue().enviornments[0].selected = c.townSelected;
    Catalogue().enviornments[1].selected = false;
    ASSERT_TRUE(GetWorld().LoadSceneNow("EnvironmentPick", &scene));
    RunFrames(2);
    EXPECT_EQ(Label("Name"), c.shown) << "town selected: " << c.townSelected;
  }
}

TEST_F(EnvironmentScreenTest, APlaceShowsItsRenderedPictureAndOneWithoutAPlainPanelWithAWarning) {
  const std::filesystem::path pictures = DataFolder() / "pictures";
  std::filesystem::create_directories(pictures);
  // Four bytes for each pixel of a picture 4 wide and 3 high, 48 in all.
  const std::vector<std::uint8_t> pixels(4 * 3 * 4, 200);
  ASSERT_TRUE(WritePng(pictures / "Docks.png", 4, 3, pixels));
  // Set before the screen opens, so its first search for a picture already uses this folder.
  GetEngine().GetRender().Pictures().SetFolder(pictures);
  Open();
  const SpriteRenderer& background = *Find("Background").GetComponent<SpriteRenderer>();
  const EnviornmentPurchaseSystem& screen = *Find("Screen").GetComponent<EnviornmentPurchaseSystem>();
  EXPECT_EQ(background.sprite, nullptr) << "the town has no picture here";
  EXPECT_EQ(background.color, screen.missingPictureColor);
  int aboutTown = 0, aboutDocks = 0;
  for (const std::string& line : warnings) {
    // Each comparison adds 1 for a matching line and 0 otherwise. Open runs two frames, so a count
    // of 1 also shows that the warning is not repeated on every refresh.
    aboutTown += line.find("no picture of \"GameTestRun\"") != std::string::npos;
    aboutDocks += line.find("no picture of \"Docks\"") != std::string::npos;
  }
  EXPECT_EQ(aboutTown, 1) << "one warning naming the scene without a picture";
  EXPECT_EQ(aboutDocks, 0);
  Press("Next");
  ASSERT_NE(background.sprite, nullptr);
  EXPECT_EQ(background.sprite->PictureWidth(), 4);
  EXPECT_EQ(background.sprite->PictureHeight(), 3);
  // The panel colour used for the missing picture must give way to the tint once a picture is
  // found.
  EXPECT_EQ(background.color, (Color{0.9f, 0.9f, 0.9f, 1})) << "the designed tint";
}

}  // namespace
}  // namespace ravelmoor::testing
