/*
 * Checks render settings and generated sprite pictures as plain values and bytes, with nothing
 * drawn. Setting a resolution stores it as the current one and also leaves a request that can be
 * taken once. A refused value leaves the earlier state in place and adds a message to the
 * fixture's errors. The sprite test needs no engine and reads the generated bytes directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using RenderSettingsTest = EngineFixture;

TEST_F(RenderSettingsTest, AResolutionIsKeptAndHandedToTheScreenOnce) {
  RenderSettings& settings = GetEngine().GetRender().Settings();
  EXPECT_FALSE(settings.Resolution().has_value());
  EXPECT_FALSE(settings.TakeResolutionRequest().has_value());

  // The last two choices differ only in the full-screen flag, so a change of that flag alone must
  // also raise a new request.
  const ScreenResolution choices[] = {{1640, 740, true}, {1230, 555, true}, {820, 370, true}, {820, 370, false}};
  for (const ScreenResolution& choice : choices) {
    settings.SetResolution(choice.width, choice.height, choice.fullScreen);
    EXPECT_EQ(settings.Resolution(), choice);
    EXPECT_EQ(settings.TakeResolutionRequest(), choice);
    EXPECT_FALSE(settings.TakeResolutionRequest().has_value()) << "taken once";
    EXPECT_EQ(settings.Resolution(), choice) << "still the current resolution";
  }

  // The refused call must leave the last accepted choice, 820 × 370 in a window, and raise no
  // request. The single error also shows that the four valid choices reported none.
  settings.SetResolution(0, 370, true);
  EXPECT_EQ(settings.Resolution(), (ScreenResolution{820, 370, false})) << "a zero width is refused";
  EXPECT_FALSE(settings.TakeResolutionRequest().has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("resolution 0 x 370 ignored"), std::string::npos) << errors[0];
}

TEST_F(RenderSettingsTest, ShadowQualityAndDistanceAreWhatWasLastSet) {
  RenderSettings& settings = GetEngine().GetRender().Settings();
  EXPECT_EQ(settings.GetShadowQuality(), ShadowQuality::All);
  // All is the starting value, so the loop begins with the others and returns to it last; each
  // step is then a real change.
  for (ShadowQuality quality : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All}) {
    settings.SetShadowQuality(quality);
    EXPECT_EQ(settings.GetShadowQuality(), quality);
  }
  settings.SetShadowDistance(90);
  EXPECT_EQ(settings.ShadowDistance(), 90);
  settings.SetShadowDistance(500);
  EXPECT_EQ(settings.ShadowDistance(), 500);
  settings.SetShadowDistance(-1);
  EXPECT_EQ(settings.ShadowDistance(), 500) << "a negative distance is refused";
  EXPECT_EQ(errors.size(), 1u);
}

TEST(RenderSpriteTest, GeneratedPicturesFollowTheirPattern) {
  struct Case {
    // With tiles two pixels wide, column 7 or row 7 is in tile 3 and row 2 in tile 1. Checker
    // turns to the second colour where the tile numbers add up to an odd number, so three of its
    // four samples are 0. Stripes depend on the row alone, which keeps the bottom right at 255.
    // The gradient rises from the second colour at the bottom to the first at the top: 255 × 2 / 7
    // rounds to 73.
    SpritePattern pattern;
    // Expected red byte at (column, row) for first colour red = 255 and second colour red = 0.
    int bottomLeft, bottomRight, topLeft, secondBandLeft;
  };
  // Four tiles across an 8-pixel picture: bands and squares two pixels wide.
  const Case cases[] = {
      {SpritePattern::Solid, 255, 255, 255, 255},
      {SpritePattern::Gradient, 0, 0, 255, 73},  // row 2 of 8: 2/7 of the way to the top colour
      {SpritePattern::Checker, 255, 0, 0, 0},
      {SpritePattern::Stripes, 255, 255, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pattern));
    Sprite sprite;
    sprite.pattern = c.pattern;
    sprite.color = {1, 1, 1, 1};
    sprite.secondColor = {0, 0, 0, 0.5f};
    sprite.tiles = 4;
    std::vector<std::uint8_t> rgba;
    sprite.GeneratePixels(8, rgba);
    ASSERT_EQ(rgba.size(), 8u * 8u * 4u);
    // Row 0 is the bottom of the picture, and red is the first of each pixel's four bytes.
    auto red = [&](int column, int row) { return rgba[(static_cast<std::size_t>(row) * 8 + column) * 4]; };
    EXPECT_EQ(red(0, 0), c.bottomLeft);
    EXPECT_EQ(red(7, 0), c.bottomRight);
    EXPECT_EQ(red(0, 7), c.topLeft);
    EXPECT_EQ(red(0, 2), c.secondBandLeft);
  }
}

}  // namespace
}  // namespace ravelmoor::testing
