/*
 * Checks WindowPlacement::Fit against a table of screens. Each case compares the exact rectangle
 * first and then the edges of the area, so a wrong expected value in the table shows up too.
 */
#include <gtest/gtest.h>

#include "platform/host/WindowPlacement.h"

namespace ravelmoor {
namespace {

// The game's first window, 1640 × 740, on the screens players have: inside the usable area,
// its shape kept, in the middle of it.
TEST(WindowPlacementTest, TheFirstWindowFitsInsideTheUsableArea) {
  const struct {
    const char* screen;
    int areaX, areaY, areaWidth, areaHeight;
    WindowPlacement expected;
  } cases[] = {
      {"1024 x 768", 0, 0, 1024, 768, {0, 153, 1024, 462}},
      {"1280 x 720", 0, 0, 1280, 720, {0, 71, 1280, 577}},
      {"1280 x 720 less a 40 px panel at the top", 0, 40, 1280, 680, {0, 91, 1280, 577}},
      {"1920 x 1080: room enough, as asked", 0, 0, 1920, 1080, {140, 170, 1640, 740}},
      {"a second screen to the right", 1920, 0, 1366, 768, {1920, 76, 1366, 616}},
      {"no usable area known", 0, 0, 0, 0, {0, 0, 1640, 740}},
  };
  for (const auto& c : cases) {
    // On 1280 x 720 the width binds: 740 * 1280 / 1640 = 577.56 gives height 577, and (720 - 577)
    // / 2 = 71.5 gives y 71, both rounded down.
    const WindowPlacement place = WindowPlacement::Fit(1640, 740, c.areaX, c.areaY, c.areaWidth, c.areaHeight);
    EXPECT_EQ(place.x, c.expected.x) << c.screen;
    EXPECT_EQ(place.y, c.expected.y) << c.screen;
    EXPECT_EQ(place.width, c.expected.width) << c.screen;
    EXPECT_EQ(place.height, c.expected.height) << c.screen;
    // Without an area the size stays 1640 x 740, and the bounds below would fail on 0 + 1640 <= 0.
    if (c.areaWidth == 0) continue;
    EXPECT_GE(place.x, c.areaX) << c.screen;
    EXPECT_GE(place.y, c.areaY) << c.screen;
    EXPECT_LE(place.x + place.width, c.areaX + c.areaWidth) << c.screen;
    EXPECT_LE(place.y + place.height, c.areaY + c.areaHeight) << c.screen;
  }
}

}  // namespace
}  // namespace ravelmoor
