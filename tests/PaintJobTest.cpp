/*
 * Repaints garage vehicles by tapping them and checks that the codes on the vehicle, the codes in
 * the player's catalogue, the material colours and the spray agree. A code is an index into a
 * palette, and a tap may draw the code already in use, so the tests tap repeatedly instead of
 * relying on one tap. Painting also happens when a display object becomes active, which is why
 * some tests show another vehicle first. The helpers reach through singletons, so they work only
 * once the scene is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "game/GameManager.h"
#include "garage/ColorChange.h"
#include "garage/ColorPallete.h"
#include "garage/PlayerData.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The garage test scene's paintable display objects: Car0 with both materials, Car3 with only a
// primary, Car4 with only a secondary, Car5 a government vehicle with both; 0 and 3 to 5 owned,
// 1 not. Ordinary palette red, green, blue, white; government black, yellow, orange.
class PaintJobTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterGameTypes(GetEngine());
    ASSERT_TRUE(GetWorld().LoadSceneNow("GarageTest")) << (errors.empty() ? "" : errors.back());
    RunFrames(2);
    Game().inGarge = true;
  }

  GameManager& Game() { return *GameManager::instance.Get(); }
  Players& Entry(int id) { return Game().playerData->players[static_cast<std::size_t>(id)]; }
  ColorPallete& Palette() { return *ColorPallete::Instance.Get(); }
  GameObject& Display(int id) { return Find("Stand/Car" + std::to_string(id)); }
  ColorChange& Paint(int id) { return *Display(id).GetComponent<ColorChange>(); }
  Material& MaterialNamed(std::string_view name) {
    return static_cast<Material&>(GetEngine().GetContent().GetAsset(name));
  }
  AudioSource& SpraySound() { return *Find("Palette/Spray").GetComponent<AudioSource>(); }

  // Shows the vehicle (the garage shows one at a time, and only an active object is tapped).
  void Show(int id) {
    for (int i = 0; i < 12; ++i) Display(i).SetActive(i == id);
  }
  void Tap(int id) {
    Show(id);
    GetWorld().NotifyTap(Display(id));
  }
  // Taps until the paint differs from the factory paint: a new code may equal the old one.
  void TapUntilRepainted(int id) {
    // The paint is checked before each tap, so a vehicle already repainted gets none. The ASSERT
    // ends only this helper; the calling test goes on after a failure.
    for (int tap = 0; tap < 50 && Paint(id).IsDefaultColor(); ++tap) Tap(id);
    ASSERT_FALSE(Paint(id).IsDefaultColor()) << "50 taps never changed the paint";
  }
};

TEST_F(PaintJobTest, ActivationPaintsTheMaterialsFromTheCataloguesCodes) {
  // Code 3 is the fourth palette colour, white, and code 2 the third, blue. They are written
  // straight into the catalogue and reach the materials when Car0 becomes active; Show(1) makes
  // sure that it is off before that.
  Entry(0).primaryColorCode = 3;
  Entry(0).secondaryColorCode = 2;
  Show(1);
  Show(0);
  EXPECT_EQ(Paint(0).pR, 3);
  EXPECT_EQ(MaterialNamed("GaragePaint0P").color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(MaterialNamed("GaragePaint0S").color, (Color{0, 0, 1, 1}));
  EXPECT_FALSE(Paint(0).IsDefaultColor());
}

TEST_F(PaintJobTest, ATapIsRefusedOutsideTheGarageViewAndOnAVehicleNotOwned) {
  struct Case {
    const char* what;
    bool inGarage;
    bool owned;
  };
  // Each case breaks one condition and keeps the other, so neither refusal can hide behind the
  // other.
  const Case cases[] = {{"outside the garage view", false, true}, {"not owned", true, false}};
  for (const Case& c : cases) {
    Game().inGarge = c.inGarage;
    Entry(0).purchased = c.owned;
    const Color primary = MaterialNamed("GaragePaint0P").color;
    // Twenty taps, because a single accepted tap could draw the old codes and pass for a refusal.
    // Codes 1 and 2 below are Car0's factory paint.
    for (int tap = 0; tap < 20; ++tap) Tap(0);
    EXPECT_EQ(Entry(0).primaryColorCode, 1) << c.what;
    EXPECT_EQ(Entry(0).secondaryColorCode, 2) << c.what;
    EXPECT_TRUE(Paint(0).IsDefaultColor()) << c.what;
    EXPECT_EQ(MaterialNamed("GaragePaint0P").color, primary) << c.what;
    EXPECT_FALSE(SpraySound().IsPlaying()) << c.what;
  }
}

TEST_F(PaintJobTest, AnOwnedVehicleInTheGarageViewGetsANewPaintJobWithSpray) {
  TapUntilRepainted(0);
  const ColorChange& paint = Paint(0);
  EXPECT_EQ(Entry(0).primaryColorCode, paint.pR);
  EXPECT_EQ(Entry(0).secondaryColorCode, paint.sR);
  EXPECT_EQ(MaterialNamed("GaragePaint0P").color, Palette().myColors.at(static_cast<std::size_t>(paint.pR)));
  EXPECT_EQ(MaterialNamed("GaragePaint0S").color, Palette().myColors.at(static_cast<std::size_t>(paint.sR)));
  EXPECT_TRUE(SpraySound().IsPlaying());
  EXPECT_EQ(MaterialNamed("GarageSpray").color, MaterialNamed("GaragePaint0P").color)
      << "the spray is the new primary colour";
  EXPECT_FALSE(std::filesystem::exists(SaveLoad::instance->FilePath())) << "a repaint is not saved on its own";
}

TEST_F(PaintJobTest, ABodyWithOnlyAPrimaryOrOnlyASecondaryMaterialChangesOnlyThat) {
  TapUntilRepainted(3);
  EXPECT_EQ(Entry(3).secondaryColorCode, 1) << "no secondary material, no secondary paint";
  EXPECT_TRUE(SpraySound().IsPlaying());
  EXPECT_EQ(MaterialNamed("GaragePaint3P").color, Palette().myColors.at(static_cast<std::size_t>(Paint(3).pR)));

  // Silences what Car3 started and remembers its spray colour, so that sound or spray from Car4
  // would show. MaterialNamed returns a reference, hence the copy by value.
  SpraySound().Stop();
  const Color spray = MaterialNamed("GarageSpray").color;
  TapUntilRepainted(4);
  EXPECT_EQ(Entry(4).primaryColorCode, 0);
  EXPECT_EQ(MaterialNamed("GaragePaint4S").color, Palette().myColors.at(static_cast<std::size_t>(Paint(4).sR)));
  EXPECT_FALSE(SpraySound().IsPlaying()) << "the secondary colour gets no spray";
  EXPECT_EQ(MaterialNamed("GarageSpray").color, spray);
}

TEST_F(PaintJobTest, AGovernmentVehicleDrawsOnlyFromTheGovernmentPalette) {
  std::vector<bool> seen(Palette().myColorsGov.size());
  for (int tap = 0; tap < 60; ++tap) {
    Tap(5);
    // The ordinary palette has four colours and this one three, so code 3 would betray a draw from
    // the wrong palette. ASSERT stops the test before such a code is used as an index below.
    ASSERT_LT(Paint(5).pR, static_cast<int>(Palette().myColorsGov.size()));
    ASSERT_LT(Paint(5).sR, static_cast<int>(Palette().myColorsGov.size()));
    seen[static_cast<std::size_t>(Paint(5).pR)] = true;
    EXPECT_EQ(MaterialNamed("GaragePaint5P").color, Palette().myColorsGov[static_cast<std::size_t>(Paint(5).pR)]);
    EXPECT_EQ(MaterialNamed("GaragePaint5S").color, Palette().myColorsGov[static_cast<std::size_t>(Paint(5).sR)]);
    EXPECT_EQ(MaterialNamed("GarageSpray").color, Palette().myColorsGov[static_cast<std::size_t>(Paint(5).pR)]);
  }
  // Sixty taps over three colours: if the draws are even, the chance of missing one is about 3 *
  // (2/3)^60, below one in ten billion.
  EXPECT_EQ(seen, std::vector<bool>(seen.size(), true)) << "every government colour comes up";
}

TEST_F(PaintJobTest, TheRestoreButtonPutsTheFactoryPaintBackAndSaves) {
  Show(0);
  // A frame runs before each look at the button and before the press, giving its state time to
  // follow the paint.
  RunFrames(1);
  EXPECT_FALSE(Find("Canvas/ColorRestoreButton").GetComponent<Button>()->interactable);
  TapUntilRepainted(0);
  RunFrames(1);
  ASSERT_EQ(GetEngine().GetUi().PressButton("ColorRestoreButton"), UiSystem::PressResult::Pressed);
  EXPECT_TRUE(Paint(0).IsDefaultColor());
  EXPECT_EQ(Entry(0).primaryColorCode, 1);
  EXPECT_EQ(Entry(0).secondaryColorCode, 2);
  EXPECT_EQ(MaterialNamed("GaragePaint0P").color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(MaterialNamed("GaragePaint0S").color, (Color{0, 0, 1, 1}));
  const SaveFile::ReadResult saved = SaveFile(SaveLoad::instance->FilePath()).Inspect();
  // Stops before the fields are used if the save could not be read back; unlike a tap, the restore
  // must have written it.
  ASSERT_TRUE(saved.data) << saved.error;
  EXPECT_EQ(saved.data->carPrimaryColor->at(0), 1);
  EXPECT_EQ(saved.data->carSecondaryColor->at(0), 2);
  RunFrames(1);
  EXPECT_FALSE(Find("Canvas/ColorRestoreButton").GetComponent<Button>()->interactable);
}

TEST_F(PaintJobTest, ACodeOutsideThePaletteLeavesTheMaterialAsItIsWithAWarning) {
  Show(1);
  const Color before = MaterialNamed("GaragePaint0P").color;
  // With four colours the valid codes are 0 to 3, so one code lies above the range and the other
  // below it. They are set while Car0 is hidden and are looked up when Show(0) activates it.
  Entry(0).primaryColorCode = 70000;  // a save written for a longer palette
  Entry(0).secondaryColorCode = -1;
  Show(0);
  EXPECT_EQ(MaterialNamed("GaragePaint0P").color, before);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("paint code"), std::string::npos) << warnings.back();
}

}  // namespace
}  // namespace ravelmoor::testing
