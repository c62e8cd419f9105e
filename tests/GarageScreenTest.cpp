/*
 * Plays the garage screen the way a player does and checks three places: what the canvas shows,
 * what the game manager's data holds, and what the save file on disk says. Each screen test starts
 * from the freshly loaded test scene, changes cash, gems or vehicle flags directly in the
 * manager's data, and then runs a frame so the screen picks the change up. Button presses go
 * through the UI system and are followed by one frame. The number format behind the counters is
 * checked on its own, with no scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "garage/PlayerData.h"
#include "garage/VehiclePurchaseSystem.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"
#include "screens/WholeNumberText.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The garage screen on a catalogue of twelve (tests/content/scenes/GarageTest.json): entry 0
// "Starter" owned and selected, 1 "Cheap" for 100 cash, 2 "Gem" for 20 gems (900 cash shown),
// 3 to 5 owned, 6 to 11 for cash.
class GarageScreenTest : public EngineFixture {
 protected:
  // The game types are registered before the scene is loaded. A failed load is fatal here, so the
  // test body is skipped, and the last recorded error, if there is one, becomes the message.
  void SetUp() override {
    RegisterGameTypes(GetEngine());
    ASSERT_TRUE(GetWorld().LoadSceneNow("GarageTest")) << (errors.empty() ? "" : errors.back());
    RunFrames(2);
  }

  // Looked up again at each call, so a test that reloads the scene works on whichever instance is
  // current rather than on a kept reference.
  GameManager& Game() { return *GameManager::instance.Get(); }
  std::vector<Players>& Vehicles() { return Game().playerData->players; }
  VehiclePurchaseSystem& Screen() { return *Find("Canvas").GetComponent<VehiclePurchaseSystem>(); }
  std::filesystem::path SaveFilePath() { return SaveLoad::instance->FilePath(); }
  // Reads the file back from disk instead of trusting the data in memory, so a change that was
  // never written shows up. A failed read is recorded as a failure and yields an empty record.
  SaveData SavedRecord() {
    const SaveFile::ReadResult read = SaveFile(SaveFilePath()).Inspect();
    EXPECT_TRUE(read.data.has_value()) << read.error;
    return read.data.value_or(SaveData{});
  }

  // A press as the player's finger makes it, then the frame that refreshes the screen.
  void Press(std::string_view button) {
    EXPECT_EQ(GetEngine().GetUi().PressButton(button), UiSystem::PressResult::Pressed) << button;
    RunFrames(1);
  }
  // At most one of the two loops runs: from 1 to 2 it is a single press of NextButton and the
  // second loop ends at once. The index must be one the catalogue has, as the loops stop only on
  // reaching it.
  void ShowVehicle(int index) {
    while (Screen().currentVehicle < index) Press("NextButton");
    while (Screen().currentVehicle > index) Press("PreviousButton");
  }
  bool Shown(std::string_view path) { return Find(path).IsActiveSelf(); }
  // A hidden button counts as not usable whatever its interactable flag says; the flag is read
  // only when the button is shown.
  bool Usable(std::string_view path) { return Shown(path) && Find(path).GetComponent<Button>()->interactable; }
  std::string Label(std::string_view path) { return Find(path).GetComponent<Text>()->text; }
};

TEST_F(GarageScreenTest, OpensOnTheLastSelectedVehicleAndOnTheFirstWithNoneSelected) {
  EXPECT_EQ(Screen().currentVehicle, 0);
  EXPECT_EQ(Label("Canvas/CarNameText"), "Car 0");
  // The flags are changed in the player data, which has to carry over the scene load for the new
  // screen to open on them.
  Vehicles()[0].selected = false;
  Vehicles()[3].selected = true;
  Vehicles()[5].selected = true;
  ASSERT_TRUE(GetWorld().LoadSceneNow("GarageTest"));
  RunFrames(2);
  EXPECT_EQ(Screen().currentVehicle, 5) << "the last selected entry wins";
  EXPECT_TRUE(Shown("Stand/Car5"));
  EXPECT_FALSE(Shown("Stand/Car3"));
  // The screen stood on 5 just before, so opening on 0 now cannot be a leftover position.
  Vehicles()[3].selected = Vehicles()[5].selected = false;
  ASSERT_TRUE(GetWorld().LoadSceneNow("GarageTest"));
  RunFrames(2);
  EXPECT_EQ(Screen().currentVehicle, 0);
}

TEST_F(GarageScreenTest, ExactlyThePriceEnablesTheBuyButtonAndOneLessDisablesIt) {
  struct Case {
    int vehicle;
    double cash;
    int gems;
    const char* button;
    bool usable;
  };
  const Case cases[] = {
      {1, 100, 0, "Canvas/PurchaseButton", true},
      {1, 99, 0, "Canvas/PurchaseButton", false},
      {1, 99.5, 0, "Canvas/PurchaseButton", false},  // compared as doubles, not as the label shows it
      {2, 0, 20, "Canvas/PurchaseWithGemButton", true},
      {2, 1e6, 19, "Canvas/PurchaseWithGemButton", false},  // cash does not buy a gem vehicle
  };
  for (const Case& c : cases) {
    Game().totalCurrency = c.cash;
    Game().gemCount = c.gems;
    ShowVehicle(c.vehicle);
    // The first three cases all use vehicle 1, so ShowVehicle presses nothing for the second and
    // third and runs no frame. This frame is what brings the new cash and gems to the button.
    RunFrames(1);
    // Checked apart from Usable, which would also be false for a hidden button: an unaffordable
    // vehicle must keep its button on screen, only disabled.
    EXPECT_TRUE(Shown(c.button)) << c.button << " for vehicle " << c.vehicle;
    EXPECT_EQ(Usable(c.button), c.usable) << c.button << " with cash " << c.cash << " and gems " << c.gems;
  }
}

TEST_F(GarageScreenTest, BuyingForCashDoesNotSelectAndTheSelectButtonThenSelectsAndSaves) {
  Game().totalCurrency = 150;
  ShowVehicle(1);
  Press("PurchaseButton");
  EXPECT_TRUE(Vehicles()[1].purchased);
  // 150 less the price of 100.
  EXPECT_EQ(Game().totalCurrency, 50);
  // Vehicles 0, 1 and 3 to 5 are owned by now, five in all, yet 2 is expected: this is a counter
  // kept on its own, not a count of the purchased flags.
  EXPECT_EQ(Game().achievementData->numberOfCarsUnlocked, 2);
  EXPECT_TRUE(Find("Music/Purchase").GetComponent<AudioSource>()->IsPlaying());
  EXPECT_TRUE(Vehicles()[0].selected) << "buying leaves the previous vehicle selected";
  EXPECT_FALSE(Vehicles()[1].selected);
  EXPECT_EQ(Label("Canvas/CarPrice"), "Purchased");
  EXPECT_FALSE(Shown("Canvas/PurchaseButton"));
  EXPECT_TRUE(Usable("Canvas/SelectButton"));
  // Read before SelectButton is pressed, so it shows that buying saves by itself.
  SaveData saved = SavedRecord();
  EXPECT_EQ(saved.currency, 50);
  EXPECT_TRUE(saved.purchased->at(1));
  EXPECT_FALSE(saved.selected->at(1));

  Press("SelectButton");
  EXPECT_FALSE(Vehicles()[0].selected);
  EXPECT_TRUE(Vehicles()[1].selected);
  EXPECT_EQ(Game().selectedCar, 1);
  // The record is a copy from the earlier read, so the file has to be read again to see what
  // selecting wrote.
  saved = SavedRecord();
  EXPECT_EQ(*saved.selected,
            (std::vector<bool>{false, true, false, false, false, false, false, false, false, false, false, false}));
}

TEST_F(GarageScreenTest, TheGemButtonChargesGemsNotCash) {
  // Cash is set high so that a charge to the wrong balance would show: gems must go from 25 to 5
  // and cash must stay at 5000.
  Game().totalCurrency = 5000;
  Game().gemCount = 25;
  ShowVehicle(2);
  Press("PurchaseWithGemButton");
  EXPECT_TRUE(Vehicles()[2].purchased);
  EXPECT_EQ(Game().gemCount, 5);
  EXPECT_EQ(Game().totalCurrency, 5000);
  EXPECT_EQ(Game().achievementData->numberOfCarsUnlocked, 2);
  EXPECT_FALSE(Shown("Canvas/PurchaseWithGemButton"));
  EXPECT_FALSE(Shown("Canvas/PurchaseButton"));
  EXPECT_TRUE(Shown("Canvas/SelectButton"));
  EXPECT_EQ(SavedRecord().gemCount, 5);
}

TEST_F(GarageScreenTest, SelectingAVehicleNotOwnedSavesWithoutChangingTheSelection) {
  ShowVehicle(1);
  // Without this check the file found afterwards might be older than the call. It also shows that
  // browsing to another vehicle writes no save.
  ASSERT_FALSE(std::filesystem::exists(SaveFilePath()));
  // Called directly, not through a button press, to reach the method while the vehicle on show is
  // not owned.
  Screen().SelectPurchasedCar();
  EXPECT_TRUE(std::filesystem::exists(SaveFilePath()));
  EXPECT_TRUE(Vehicles()[0].selected);
  EXPECT_FALSE(Vehicles()[1].selected);
  EXPECT_EQ(Game().selectedCar, 0);
}

TEST_F(GarageScreenTest, MovingFromAnUnownedGemVehicleToACashVehicleHidesTheGemButton) {
  // Starts on the gem vehicle so that its button is really showing; the step back to 1 then has
  // something to hide.
  ShowVehicle(2);
  EXPECT_TRUE(Shown("Canvas/PurchaseWithGemButton"));
  EXPECT_FALSE(Shown("Canvas/PurchaseButton"));
  EXPECT_EQ(Label("Canvas/CarPrice"), "20 GEMS") << "a gem vehicle shows what buys it: its gems";
  Press("PreviousButton");
  EXPECT_FALSE(Shown("Canvas/PurchaseWithGemButton"));
  EXPECT_TRUE(Shown("Canvas/PurchaseButton"));
  EXPECT_EQ(Label("Canvas/CarPrice"), "100");
}

TEST_F(GarageScreenTest, ThePositionLabelAndTheEndsOfTheList) {
  // The label counts from 1 while currentVehicle counts from 0: index 2 reads 3/12 and index 11
  // reads 12/12. The list does not wrap, so one arrow is disabled at each end.
  EXPECT_EQ(Label("Canvas/CarCountText"), "1/12");
  EXPECT_FALSE(Usable("Canvas/PreviousButton"));
  EXPECT_TRUE(Usable("Canvas/NextButton"));
  ShowVehicle(2);
  EXPECT_EQ(Label("Canvas/CarCountText"), "3/12");
  EXPECT_EQ(Label("Canvas/CarNameText"), "Car 2");
  EXPECT_FLOAT_EQ(Find("Canvas/SpeedFill").GetComponent<Image>()->fillAmount, 0.18f);
  EXPECT_TRUE(Shown("Stand/Car2"));
  EXPECT_FALSE(Shown("Stand/Car1"));
  ShowVehicle(11);
  EXPECT_EQ(Label("Canvas/CarCountText"), "12/12");
  EXPECT_FALSE(Usable("Canvas/NextButton"));
  EXPECT_TRUE(Usable("Canvas/PreviousButton"));
}

TEST_F(GarageScreenTest, TheCountersRoundHalvesToEvenWithoutGrouping) {
  // 2.5 and 3.5 both lie halfway and go to the even neighbour, 2 and 4; rounding halves up would
  // give 3 for the first.
  Game().totalCurrency = 2.5;
  Game().gemCount = 1234567;
  RunFrames(1);
  EXPECT_EQ(Label("Canvas/BankText"), "2");
  EXPECT_EQ(Label("Canvas/GemsText"), "1234567");
  Game().totalCurrency = 3.5;
  RunFrames(1);
  EXPECT_EQ(Label("Canvas/BankText"), "4");
}

TEST(WholeNumberTextTest, IsTheGeneralFormatOfTheRoundedFloat) {
  struct Case {
    double value;
    const char* text;
  };
  // Seven significant digits are kept: 9999999 still fits, 10000000 has eight and turns to
  // exponent form, and 12345678 loses its last digit to become 1.234568E+07. A small negative that
  // rounds to zero shows no minus sign. 16777217 has no exact float and becomes 16777216, which
  // reads the same at seven digits.
  const Case cases[] = {
      {0, "0"},
      {-0.4, "0"},
      {2.5, "2"},
      {3.5, "4"},
      {0.5, "0"},
      {1.5, "2"},
      {-2.5, "-2"},
      {1234567, "1234567"},
      {9999999, "9999999"},
      {10000000, "1E+07"},
      {12345678, "1.234568E+07"},
      {16777217, "1.677722E+07"},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeNumberText(c.value), c.text) << c.value;
}

TEST_F(GarageScreenTest, InfoShowsTheInfoTextForThreeSeconds) {
  EXPECT_FALSE(Shown("Canvas/InfoText"));
  Press("InfoButton");
  EXPECT_TRUE(Shown("Canvas/InfoText"));
  // The two runs bracket the three seconds, at about 2.9 and 3.1 after the press, which leaves
  // room for the frame Press itself runs and for the length of a frame.
  RunSeconds(2.9);
  EXPECT_TRUE(Shown("Canvas/InfoText"));
  RunSeconds(0.2);
  EXPECT_FALSE(Shown("Canvas/InfoText"));
}

}  // namespace
}  // namespace ravelmoor::testing
