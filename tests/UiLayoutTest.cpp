/*
 * Loads small scenes written as JSON text, runs frames so that the layout happens, and compares
 * the elements' screen rectangles with numbers worked out by hand. Rectangles are in pixels from
 * the bottom-left corner, with y growing upwards. The parameterised test goes through screen
 * sizes, while the UiScaleTest ones change scale, reference resolution or the object tree. A
 * change reaches ScreenRect through the next frame, so the order is load, change, RunFrames, read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// A HUD laid out for 1640 x 740: a score label pinned to the top centre, a bar stretched along
// the bottom with margins, a pause button in the top-right corner with a label inside it.
constexpr std::string_view kHud = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Score", "components": [ { "type": "RectTransform", "anchorMin": [0.5, 1, 0], "anchorMax": [0.5, 1, 0],
        "pivot": [0.5, 1, 0], "anchoredPosition": [0, -20, 0], "sizeDelta": [400, 80, 0] } ] },
    { "name": "Bar", "components": [ { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 0, 0],
        "pivot": [0.5, 0, 0], "anchoredPosition": [0, 10, 0], "sizeDelta": [-40, 30, 0] } ] },
    { "name": "Pause", "components": [ { "type": "RectTransform", "anchorMin": [1, 1, 0], "anchorMax": [1, 1, 0],
        "pivot": [1, 1, 0], "anchoredPosition": [-10, -10, 0], "sizeDelta": [120, 100, 0] } ], "children": [
      { "name": "Caption", "components": [ { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0],
          "sizeDelta": [-20, -20, 0] } ] } ] } ] } ] })";

// One element on one screen size, with x and y of the expected rectangle at its lower-left corner:
// Score hangs 20 below the top of a 740 screen, so its y is 740 - 20 - 80 = 640.
struct LayoutCase {
  int screenWidth, screenHeight;
  std::string path;
  UiRect expected;
};

// EngineFixture already brings in the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second one.
class UiLayoutTest : public EngineFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayoutTest, AnchoredRectanglesFollowTheScreen) {
  const LayoutCase& c = GetParam();
  ASSERT_TRUE(LoadScene(kHud));
  GetEngine().GetInput().SetScreenSize(c.screenWidth, c.screenHeight);
  RunFrames(1);
  const UiRect rect = Find(c.path).GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(rect.x, c.expected.x, 1e-3) << c.path << " at " << c.screenWidth << "x" << c.screenHeight;
  EXPECT_NEAR(rect.y, c.expected.y, 1e-3) << c.path;
  EXPECT_NEAR(rect.width, c.expected.width, 1e-3) << c.path;
  EXPECT_NEAR(rect.height, c.expected.height, 1e-3) << c.path;
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, UiLayoutTest,
                         ::testing::Values(
                             // At the reference resolution one canvas unit is one pixel.
                             LayoutCase{1640, 740, "Canvas/Score", {620, 640, 400, 80}},
                             LayoutCase{1640, 740, "Canvas/Bar", {20, 10, 1600, 30}},
                             LayoutCase{1640, 740, "Canvas/Pause", {1510, 630, 120, 100}},
                             LayoutCase{1640, 740, "Canvas/Pause/Caption", {1520, 640, 100, 80}},
                             // The low resolution shows the same layout at half the size.
                             LayoutCase{820, 370, "Canvas/Score", {310, 320, 200, 40}},
                             LayoutCase{820, 370, "Canvas/Bar", {10, 5, 800, 15}},
                             LayoutCase{820, 370, "Canvas/Pause", {755, 315, 60, 50}},
                             LayoutCase{820, 370, "Canvas/Pause/Caption", {760, 320, 50, 40}},
                             // A wider screen: the geometric blend of 2x wide and 1x high scales by the square root of
                             // 2, and stretched elements take the extra width.
                             LayoutCase{3280, 740, "Canvas/Bar", {28.2843f, 14.1421f, 3223.4314f, 42.4264f}}),
                         [](const auto& info) {
                           // GoogleTest needs unique names without slashes, so
                           // Canvas/Pause/Caption at 1640 x 740 becomes CaptionAt1640x740. Two
                           // paths with the same last part on one screen size would clash.
                           std::string name = info.param.path.substr(info.param.path.rfind('/') + 1) + "At" +
                                              std::to_string(info.param.screenWidth) + "x" +
                                              std::to_string(info.param.screenHeight);
                           return name;
                         });

class UiScaleTest : public EngineFixture {};

TEST_F(UiScaleTest, ObjectScaleGrowsTheElementAndItsChildrenAboutThePivot) {
  ASSERT_TRUE(LoadScene(kHud));
  // Doubling the 120 x 100 button with that corner fixed gives x = 1630 - 240 = 1390 and y = 730 -
  // 200 = 530. The caption's margin of 10 doubles too, which puts it at 1410, 550.
  Find("Canvas/Pause").GetTransform().SetLocalScale({2, 2, 1});
  RunFrames(1);
  // The pivot is the top-right corner (1630, 730): the button grows down and left from it.
  const RectTransform& pause = *Find("Canvas/Pause").GetComponent<RectTransform>();
  EXPECT_EQ(pause.ScreenRect(), (UiRect{1390, 530, 240, 200}));
  EXPECT_FLOAT_EQ(pause.PixelScale(), 2);
  const RectTransform& caption = *Find("Canvas/Pause/Caption").GetComponent<RectTransform>();
  EXPECT_EQ(caption.ScreenRect(), (UiRect{1410, 550, 200, 160}));
}

TEST_F(UiScaleTest, CanvasWithoutReferenceResolutionKeepsOnePixelPerUnit) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [0, 0, 0] } ], "children": [
      { "name": "Box", "components": [ { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0],
          "pivot": [0, 0, 0], "anchoredPosition": [5, 6, 0], "sizeDelta": [50, 60, 0] } ] } ] } ] })"));
  // On this screen a canvas with the 1640 x 740 reference would halve the box to 25 x 30; a zero
  // reference must leave its numbers alone.
  GetEngine().GetInput().SetScreenSize(820, 370);
  RunFrames(1);
  EXPECT_EQ(Find("Canvas/Box").GetComponent<RectTransform>()->ScreenRect(), (UiRect{5, 6, 50, 60}));
}

// A frame lays out again only when something changed; each change here comes after idle frames
// and must still show in the next one.
TEST_F(UiScaleTest, EachKindOfChangeShowsInTheNextFrameLayout) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* path;
    UiRect expected;
  };
  const auto rectOf = [this](const char* path) -> RectTransform& { return *Find(path).GetComponent<RectTransform>(); };
  // The changes are functions because the table is built before a scene is loaded, and each case
  // loads its own. They look objects up when called, so no reference outlives the scene it came
  // from.
  const Case cases[] = {
      {"moved",
       [&] {
         rectOf("Canvas/Score").anchoredPosition = {100, -20, 0};
       },
       "Canvas/Score",
       {720, 640, 400, 80}},
      {"parent resized",
       [&] {
         // The button grows leftwards from its right edge at 1630, to x = 1410; the caption,
         // untouched itself, keeps its margin of 10 and follows to 1420.
         rectOf("Canvas/Pause").sizeDelta = {220, 100, 0};
       },
       "Canvas/Pause/Caption",
       {1420, 640, 200, 80}},
      {"parent scaled",
       [&] {
         Find("Canvas/Pause").GetTransform().SetLocalScale({2, 2, 1});
       },
       "Canvas/Pause/Caption",
       {1410, 550, 200, 160}},
      {"screen resized", [&] { GetEngine().GetInput().SetScreenSize(820, 370); }, "Canvas/Bar", {10, 5, 800, 15}},
      {"canvas rescaled",
       [&] {
         // Half the reference on the same screen doubles the scale: Score becomes 800 x 160,
         // centred at 820, so x = 820 - 400 = 420 and y = 740 - 40 - 160 = 540.
         Find("Canvas").GetComponent<Canvas>()->referenceResolution = {820, 370, 0};
       },
       "Canvas/Score",
       {420, 540, 800, 160}},
      {"resized while hidden, then shown",
       [&] {
         Find("Canvas/Pause").SetActive(false);
         RunFrames(1);
         // A frame passes between this change and the button being shown again, so the new size
         // must not be forgotten while the button is inactive.
         rectOf("Canvas/Pause").sizeDelta = {220, 100, 0};
         RunFrames(1);
         Find("Canvas/Pause").SetActive(true);
       },
       "Canvas/Pause/Caption",
       {1420, 640, 200, 80}},
      {"moved to another parent",
       [&] { Find("Canvas/Pause/Caption").SetParent(&Find("Canvas"), false); },
       "Canvas/Caption",
       {10, 10, 1620, 720}},
      // What went away is never read again.
      {"a sibling destroyed",
       [&] {
         GetWorld().Destroy(Find("Canvas/Pause"));
         RunFrames(1);
         rectOf("Canvas/Score").anchoredPosition = {100, -20, 0};
       },
       "Canvas/Score",
       {720, 640, 400, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LoadScene(kHud));
    // The screen size belongs to the input, not to the scene, so the case that shrinks it would
    // otherwise spoil the ones after it.
    GetEngine().GetInput().SetScreenSize(1640, 740);
    RunFrames(3);
    c.change();
    RunFrames(1);
    // The path is resolved after the change, since Canvas/Caption exists only once the caption has
    // been moved.
    EXPECT_EQ(rectOf(c.path).ScreenRect(), c.expected);
  }
}

}  // namespace
}  // namespace ravelmoor::testing
