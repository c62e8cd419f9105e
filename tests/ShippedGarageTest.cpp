/*
 * Works the shipped garage as a player would, buying, painting, browsing and going back, and
 * checks that the catalogue, the palettes, the displayed cars and the driven car agree. Each test
 * gets its own engine on an empty data folder and acts through buttons, taps or keys, followed by
 * frames in which the effect can happen. The shared state is the game manager's vehicle list: the
 * garage's displayed cars use the same indices, and the run scene takes the selected entry and its
 * paint codes from it. A garage scene must be open before the screen helpers are used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameManager.h"
#include "garage/ColorChange.h"
#include "garage/ColorPallete.h"
#include "garage/PaintPalettes.h"
#include "garage/PlayerData.h"
#include "garage/VehiclePurchaseSystem.h"
#include "persistence/SaveLoad.h"
#include "platform/content/ContentStore.h"
#include "platform/input/Input.h"
#include "platform/input/SceneTapRouter.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "standins/AdvertPanel.h"
#include "standins/OutsideServices.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// The buttons the bots and tests find by name on the garage screen.
const char* const kGarageButtons[] = {"PreviousButton", "NextButton", "PurchaseButton",     "PurchaseWithGemButton",
                                      "SelectButton",   "InfoButton", "ColorRestoreButton", "BackButton"};

class ShippedGarageTest : public ::testing::Test {
 protected:
  // The engine sits in an optional so that it can be built here, after its folder exists, and not
  // together with the fixture.
  void SetUp() override {
    folder_ = FreshTestFolder("shippedgarage");
    game_.emplace(folder_);
  }
  void TearDown() override {
    // The engine goes first, so that it no longer uses the folder when the folder is deleted.
    game_.reset();
    std::filesystem::remove_all(folder_);
  }

  ShippedEngine& Game() { return *game_; }
  // Looked up on each call instead of being kept, because a scene load can bring another
  // game-state object.
  GameManager& State() { return *GameManager::instance.Get(); }
  std::vector<Players>& Vehicles() { return State().playerData->players; }
  // The cast is unchecked, so the asset under this name has to be a PaintPalettes.
  PaintPalettes& Palettes() {
    return static_cast<PaintPalettes&>(Game().GetEngine().GetContent().GetAsset("PaintPalettes"));
  }
  VehiclePurchaseSystem& Screen() { return Game().Get<VehiclePurchaseSystem>("Canvas"); }
  // The result describes the press itself. The frame that follows lets its effect happen before
  // the caller looks at the state.
  UiSystem::PressResult Press(std::string_view button) {
    const UiSystem::PressResult result = Game().GetEngine().GetUi().PressButton(button);
    Game().RunFrame();
    return result;
  }
  GameObject* ShownButton(std::string_view name) { return Game().GetWorld().FindActiveByName(name); }
  // Shown or not, anywhere under the screen's canvas.
  static const GameObject* FindUnder(const GameObject& root, std::string_view name) {
    for (const GameObject* child : root.Children()) {
      if (child->Name() == name) return child;
      if (const GameObject* found = FindUnder(*child, name)) return found;
    }
    return nullptr;
  }

  void OpenGarage() {
    ASSERT_TRUE(Game().Start("Garage"));
    Game().RunSeconds(2);  // the camera glides into the garage view
  }

  // A point of the screen where a tap meets the display object and not the interface.
  std::optional<Vector3> PointOn(const GameObject& display) {
    Engine& engine = Game().GetEngine();
    for (float y = 60; y < 700; y += 20) {
      for (float x = 600; x < 1600; x += 20) {
        const GameObject* hit = engine.GetSceneTaps().ObjectAt(x, y);
        if (hit == &display && !engine.GetUi().IsPointerOverUi(x, y)) return Vector3{x, y, 0};
      }
    }
    return std::nullopt;
  }
  // Press and release fall in separate frames, so that the game sees the pointer go down and then
  // come up.
  void TapAt(Vector3 point) {
    Game().GetEngine().GetInput().PointerDown(point.x, point.y);
    Game().RunFrame();
    Game().GetEngine().GetInput().PointerUp();
    Game().RunFrame();
  }

 private:
  std::filesystem::path folder_;
  std::optional<ShippedEngine> game_;
};

TEST_F(ShippedGarageTest, EveryCataloguePaintCodeIsInThePaletteItsVehicleUses) {
  ASSERT_TRUE(Game().Start("Garage"));
  Game().RunFrame();
  // Collects the paint materials by address across all the vehicles, since two cars sharing one
  // would change colour together.
  std::set<const Material*> materials;
  for (std::size_t i = 0; i < Vehicles().size(); ++i) {
    const Players& entry = Vehicles()[i];
    const GameObject& prototype = *entry.vehicleTemplate.prototype;
    const ColorChange* paint = prototype.GetComponent<ColorChange>();
    // A vehicle whose prototype carries no paint is judged by the car displayed at the same index.
    if (!paint) paint = Screen().cars[i]->GetComponent<ColorChange>();
    ASSERT_NE(paint, nullptr) << entry.carName << " carries no paint";
    EXPECT_EQ(paint->carId, static_cast<int>(i)) << entry.carName;
    // The two palettes can differ in length, so the limit for a code depends on which one the
    // vehicle uses. Valid codes run from 0 to the length minus 1.
    const std::size_t colours = (paint->govVehicle ? Palettes().myColorsGov : Palettes().myColors).size();
    for (int code :
         {entry.primaryColorCode, entry.secondaryColorCode, entry.defaultPrimaryColor, entry.defaultSecondaryColor}) {
      EXPECT_GE(code, 0) << entry.carName;
      EXPECT_LT(static_cast<std::size_t>(code), colours) << entry.carName;
    }
    for (const Material* material : {paint->primaryMat, paint->secondaryMat}) {
      // A missing material is allowed. Since both slots go into the same set, a car using one
      // material for both would fail too.
      if (material) {
        EXPECT_TRUE(materials.insert(material).second) << entry.carName << " shares a paint material";
      }
    }
  }
  EXPECT_GE(Palettes().myColors.size(), 12u);
  EXPECT_FALSE(Palettes().myColorsGov.empty());
}

TEST_F(ShippedGarageTest, TheGarageLoadsWithEveryButtonReachable) {
  OpenGarage();
  // The message reads the first problem, which is sound although the list is normally empty:
  // GoogleTest evaluates the streamed text just when the check fails.
  EXPECT_TRUE(Game().problems.empty()) << Game().problems.front();
  // Looks through hidden objects as well, because which labels and buttons are visible depends on
  // the vehicle shown.
  for (const char* name : {"BankText", "GemsText", "CarPrice", "CarNameText", "CarCountText", "InfoText"}) {
    EXPECT_NE(FindUnder(Game().Find("Canvas"), name), nullptr) << name;
  }
  for (const char* name : kGarageButtons) EXPECT_NE(FindUnder(Game().Find("Canvas"), name), nullptr) << name;

  EXPECT_EQ(Press("InfoButton"), UiSystem::PressResult::Pressed);
  EXPECT_EQ(Press("SelectButton"), UiSystem::PressResult::NotInteractable) << "the first vehicle is the one in use";
  EXPECT_EQ(Press("PreviousButton"), UiSystem::PressResult::NotInteractable) << "the first vehicle is shown";
  // Gives enough cash for the second vehicle, which is bought below.
  State().totalCurrency = 2500;
  EXPECT_EQ(Press("NextButton"), UiSystem::PressResult::Pressed);
  Game().RunFrame();
  EXPECT_EQ(Press("PurchaseButton"), UiSystem::PressResult::Pressed);
  EXPECT_TRUE(Vehicles()[1].purchased);
  EXPECT_EQ(Press("PreviousButton"), UiSystem::PressResult::Pressed);
  // Sixty gems are exactly the price of the vehicle at index 6, so the balance must end at 0.
  State().gemCount = 60;
  while (Screen().currentVehicle < 6) ASSERT_EQ(Press("NextButton"), UiSystem::PressResult::Pressed);
  Game().RunFrame();
  EXPECT_EQ(Press("PurchaseWithGemButton"), UiSystem::PressResult::Pressed);
  EXPECT_EQ(State().gemCount, 0);
  ColorChange& paint = *Screen().cars[6]->GetComponent<ColorChange>();
  // Taps until the paint differs from the default, so that there is something to restore. The
  // limit of 20 ends the loop if tapping never changes it.
  for (int tap = 0; tap < 20 && paint.IsDefaultColor(); ++tap) paint.OnTap();
  Game().RunFrame();
  EXPECT_EQ(Press("ColorRestoreButton"), UiSystem::PressResult::Pressed);
  EXPECT_EQ(Press("BackButton"), UiSystem::PressResult::Pressed);
  Game().RunSeconds(1);
  EXPECT_EQ(Game().Scene(), "MainMenu");
}

TEST_F(ShippedGarageTest, TheButtonsStayOnScreenApartAtEverySize) {
  OpenGarage();
  struct Size {
    int width, height;
  };
  // The first three sizes share one shape, about 2.22 to 1, at different scales. The others are
  // nearly square, 1.25 to 1, and wider still, about 2.37 to 1.
  for (const Size size : {Size{1640, 740}, Size{1230, 555}, Size{820, 370}, Size{1280, 1024}, Size{2560, 1080}}) {
    Game().GetEngine().GetInput().SetScreenSize(size.width, size.height);
    Game().RunFrame();
    std::vector<std::pair<std::string, UiRect>> shown;
    for (const char* name : kGarageButtons) {
      const GameObject* button = ShownButton(name);
      // A hidden button has no place to check. The count after the loop makes sure that enough
      // were visible for the comparison to mean something.
      if (!button) continue;
      const UiRect rect = button->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_GE(rect.x, 0) << name << " at " << size.width << "x" << size.height;
      EXPECT_GE(rect.y, 0) << name << " at " << size.width << "x" << size.height;
      EXPECT_LE(rect.x + rect.width, static_cast<float>(size.width)) << name << " at " << size.width;
      EXPECT_LE(rect.y + rect.height, static_cast<float>(size.height)) << name << " at " << size.height;
      // Compares with the buttons already recorded, so each pair is checked once and no button is
      // compared with itself.
      for (const auto& [other, otherRect] : shown) {
        // Two rectangles are apart if one lies wholly beside, above or below the other. Touching
        // edges pass: a button from 0 to 100 and another starting at 100 do not overlap.
        const bool apart = rect.x >= otherRect.x + otherRect.width || otherRect.x >= rect.x + rect.width ||
                           rect.y >= otherRect.y + otherRect.height || otherRect.y >= rect.y + rect.height;
        EXPECT_TRUE(apart) << name << " overlaps " << other << " at " << size.width << "x" << size.height;
      }
      shown.emplace_back(name, rect);
    }
    EXPECT_GE(shown.size(), 5u);
  }
}

TEST_F(ShippedGarageTest, ATapOnTheOwnedVehicleInTheGarageViewRepaintsIt) {
  OpenGarage();
  ASSERT_TRUE(State().inGarge);
  GameObject& tinCan = *Screen().cars[0];
  const std::optional<Vector3> point = PointOn(tinCan);
  ASSERT_TRUE(point) << "no point of the screen shows the Tin Can clear of the interface";
  const ColorChange& paint = *tinCan.GetComponent<ColorChange>();
  // These taps go through the pointer input and the scene's hit test, whereas other tests call
  // OnTap directly. This loop therefore also covers the path from the screen to the car.
  for (int tap = 0; tap < 20 && paint.IsDefaultColor(); ++tap) TapAt(*point);
  EXPECT_FALSE(paint.IsDefaultColor());
  // A repaint has to reach two places: the catalogue entry, which is what gets saved, and the
  // material, which is what the player sees.
  EXPECT_EQ(Vehicles()[0].primaryColorCode, paint.pR);
  EXPECT_EQ(paint.primaryMat->color, Palettes().myColors[static_cast<std::size_t>(paint.pR)]);
  EXPECT_TRUE(Game().Find("PaintShop/SpraySound").GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(ShippedGarageTest, EveryVehicleDrivesInTheCataloguesPaint) {
  ASSERT_TRUE(Game().Start("MainMenu"));
  Game().RunFrame();
  for (std::size_t i = 0; i < Vehicles().size(); ++i) {
    const ColorChange* templatePaint = Vehicles()[i].vehicleTemplate.prototype->GetComponent<ColorChange>();
    if (!templatePaint) continue;  // the driver on foot wears no paint
    // Clears every selection first, so that the vehicle under test is the one selected entry when
    // the run scene starts.
    for (Players& entry : Vehicles()) entry.selected = false;
    Vehicles()[i].purchased = Vehicles()[i].selected = true;
    const std::vector<Color>& palette = templatePaint->govVehicle ? Palettes().myColorsGov : Palettes().myColors;
    // The offsets 5 and 2 give the two slots different colours in a palette of 12: index 0 gets 5
    // and 2, and index 8 wraps to 1 and 10. Swapped slots would then show. The remainder keeps the
    // codes inside either palette.
    const int primary = static_cast<int>((i + 5) % palette.size());
    const int secondary = static_cast<int>((i + 2) % palette.size());
    Vehicles()[i].primaryColorCode = primary;
    Vehicles()[i].secondaryColorCode = secondary;
    // The codes are set before the scene starts, because the player's car is painted from them
    // when it is spawned.
    ASSERT_TRUE(Game().Start("GameScene"));
    Game().RunFrame();
    const GameObject* player = PlayerSpawner::instance->player.Get();
    ASSERT_NE(player, nullptr);
    const ColorChange* paint = player->GetComponent<ColorChange>();
    ASSERT_NE(paint, nullptr) << Vehicles()[i].carName;
    EXPECT_EQ(paint->primaryMat->color, palette[static_cast<std::size_t>(primary)]) << Vehicles()[i].carName;
    EXPECT_EQ(paint->secondaryMat->color, palette[static_cast<std::size_t>(secondary)]) << Vehicles()[i].carName;
  }
}

// The menu's game-state copy reloads the save file, so a paint job the garage did not save
// would be gone by the time the menu shows.
TEST_F(ShippedGarageTest, APaintJobOutlivesTheWayBackToTheMenu) {
  OpenGarage();
  // Saved before painting, so this file holds the old colours. If the garage did not save the new
  // ones, the reload would bring the old codes back and the comparison would fail.
  SaveLoad::instance->Save();  // a save file to reload
  ColorChange& paint = *Screen().cars[0]->GetComponent<ColorChange>();
  for (int tap = 0; tap < 20 && paint.IsDefaultColor(); ++tap) paint.OnTap();
  // Without a real change the comparison after the reload would pass even if nothing had been
  // saved.
  ASSERT_FALSE(paint.IsDefaultColor());
  const int primary = Vehicles()[0].primaryColorCode, secondary = Vehicles()[0].secondaryColorCode;
  ASSERT_EQ(Press("BackButton"), UiSystem::PressResult::Pressed);
  Game().RunSeconds(1.5);
  ASSERT_EQ(Game().Scene(), "MainMenu");
  EXPECT_EQ(Vehicles()[0].primaryColorCode, primary);
  EXPECT_EQ(Vehicles()[0].secondaryColorCode, secondary);
}

TEST_F(ShippedGarageTest, KeysAndAControllerWorkTheScreen) {
  OpenGarage();
  // Down and up take a frame each, so that repeated calls count as separate presses and not as one
  // held key.
  auto key = [this](const char* name) {
    Game().GetEngine().GetInput().SetKey(name, true);
    Game().RunFrame();
    Game().GetEngine().GetInput().SetKey(name, false);
    Game().RunFrame();
  };
  // Nothing needs to be focused beforehand; the first arrow key puts the focus on a button.
  key("Down");
  const Button* focused = Game().GetEngine().GetUi().Focused();
  ASSERT_NE(focused, nullptr);
  // Right along the bottom row, up where the row ends (at the free rewards).
  for (int step = 0; step < 12 && focused->Object().Name() != "NextButton"; ++step) {
    const Button* before = focused;
    key("ControllerRight");
    focused = Game().GetEngine().GetUi().Focused();
    // Focus that stays where it was marks the end of the row. The limit of 12 steps stops the
    // search if NEXT cannot be reached.
    if (focused == before) {
      key("ControllerUp");
      focused = Game().GetEngine().GetUi().Focused();
    }
  }
  ASSERT_EQ(focused->Object().Name(), "NextButton") << "the arrows reach NEXT";
  key("Return");
  // The focus stays on NEXT after a press, so the controller's button can advance from 1 to 2
  // without moving again.
  EXPECT_EQ(Screen().currentVehicle, 1);
  key("ControllerA");
  EXPECT_EQ(Screen().currentVehicle, 2);
  key("Escape");
  Game().RunSeconds(1);
  EXPECT_EQ(Game().Scene(), "MainMenu") << "Escape is BACK";
}

// The free cash of the garage: a rewarded advert watched to its end pays 100, which the bank
// label shows, and the reward window says so.
TEST_F(ShippedGarageTest, ARewardedAdvertWatchedInTheGaragePaysItsCash) {
  // Installed before the garage opens, so that the scene's advert code finds the online services
  // from its first request.
  OutsideServices::Install(Game().GetEngine(), ServicesMode::Online, 7);
  OpenGarage();
  const double before = State().totalCurrency;
  // Looks the button up afresh each time, and counts one that is not shown as unusable instead of
  // reading through a null pointer.
  const auto usable = [this](std::string_view name) {
    const GameObject* object = ShownButton(name);
    return object && object->GetComponent<Button>()->interactable;
  };
  // Waits at most 590 frames for an advert to load and the control to be enabled.
  for (int frame = 0; frame < 59 * 10 && !usable("RewardCashButton"); ++frame) Game().RunFrame();
  ASSERT_TRUE(usable("RewardCashButton")) << "a rewarded advert loads";
  ASSERT_EQ(Press("RewardCashButton"), UiSystem::PressResult::Pressed);
  const AdvertPanel* panel = Game().GetWorld().FindComponent<AdvertPanel>();
  ASSERT_TRUE(panel && panel->IsShowing() && panel->IsRewarded());
  Game().RunSeconds(panel->rewardedLength + 0.2);
  // The cash is there while the advert is still open, before the close control is pressed. The
  // check uses the difference, so it holds for any starting balance.
  EXPECT_EQ(State().totalCurrency, before + 100);
  EXPECT_NE(ShownButton("RewardOkButton"), nullptr) << "the reward window";
  ASSERT_EQ(Press("CloseAdButton"), UiSystem::PressResult::Pressed);
  Game().RunSeconds(0.1);
  // The label is read after the advert has closed and a few more frames have run, giving it time
  // to follow the balance. It shows whole cash without decimals.
  EXPECT_EQ(Game().Get<Text>("Canvas/TopBar/BankText").text, std::to_string(static_cast<int>(before) + 100));
}

}  // namespace
}  // namespace ravelmoor::testing
