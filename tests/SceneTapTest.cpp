#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/SceneTapRouter.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A camera looking straight down with +z at the top of the screen over two crates at x = −3 and
// x = +3, a crate on the ignore layer at x = 6 in front of a crate below it, and a button
// covering the right half of the screen up to row 340. At the default 1640 × 740 screen the
// view is 2 × 5 × 1640/740 units wide, so x = ±3 lies at pixel 820 ± 222, the crates' centres
// on row 370, and z = ±1 at rows 296 and 444.
constexpr std::string_view kTapScene = R"({ "objects": [
  { "name": "Camera", "position": [0, 20, 0], "rotation": [90, 0, 0],
    "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
  { "name": "Left", "position": [-3, 0, 0], "components": [
      { "type": "BoxCollider", "size": [2, 2, 2] }, { "type": "Recorder", "label": "left" } ] },
  { "name": "Right", "position": [3, 0, 0], "components": [
      { "type": "BoxCollider", "size": [2, 2, 2] }, { "type": "Recorder", "label": "right" } ] },
  { "name": "Glass", "layer": "IgnoreRaycast", "position": [6, 4, 0], "components": [
      { "type": "BoxCollider", "size": [2, 2, 2] }, { "type": "Recorder", "label": "glass" } ] },
  { "name": "Below", "position": [6, 0, 0], "components": [
      { "type": "BoxCollider", "size": [2, 2, 2] }, { "type": "Recorder", "label": "below" } ] },
  { "name": "Menu", "components": [ { "type": "Recorder", "label": "menu" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Go", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0, 0], "anchorMax": [1, 0, 0], "pivot": [0, 0, 0],
          "sizeDelta": [0, 340, 0] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Menu", "method": "Ping" } ] } ] } ] }
] })";

constexpr float kLeftX = 598, kRightX = 1042, kBelowX = 1264, kRow = 370;

class SceneTapTest : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadScene(kTapScene));
    RunFrames(2);
    TakeJournal();
  }

  void Press(float x, float y) {
    GetEngine().GetInput().PointerDown(x, y);
    RunFrames(1);
  }
  void MoveTo(float x, float y) {
    GetEngine().GetInput().PointerMove(x, y);
    RunFrames(1);
  }
  void Release() {
    GetEngine().GetInput().PointerUp();
    RunFrames(1);
  }

  // The taps and button operations since the last call, without the frames' hooks.
  std::vector<std::string> Taps() {
    std::vector<std::string> taps;
    for (const std::string& entry : TakeJournal()) {
      if (entry.ends_with(".OnTap") || entry.ends_with(".Ping")) taps.push_back(entry);
    }
    return taps;
  }
};

TEST_F(SceneTapTest, ATapReachesTheObjectUnderThePointerAndNoOther) {
  Press(kRightX, kRow);
  EXPECT_THAT(Taps(), IsEmpty()) << "a press alone is no tap";
  Release();
  EXPECT_THAT(Taps(), ElementsAre("right.OnTap"));

  Press(kLeftX, kRow + 40);
  Release();
  EXPECT_THAT(Taps(), ElementsAre("left.OnTap"));
}

TEST_F(SceneTapTest, ATapShorterThanAFrameReachesTheObjectOrTheButtonAboveIt) {
  Input& input = GetEngine().GetInput();
  input.PointerDown(kRightX, kRow);
  input.PointerUp();
  RunFrames(1);
  EXPECT_THAT(Taps(), ElementsAre("right.OnTap"));

  input.PointerDown(kRightX, 320);
  input.PointerUp();
  RunFrames(1);
  EXPECT_THAT(Taps(), ElementsAre("menu.Ping"));
}

TEST_F(SceneTapTest, NoTapWithoutAPressAndAReleaseOverTheSameObject) {
  struct Case {
    const char* what;
    float downX, downY, upX, upY;
  };
  const Case cases[] = {
      {"from one crate to the other", kLeftX, kRow, kRightX, kRow},
      {"from a crate to the ground", kRightX, kRow, 820, kRow},
      {"from the ground onto a crate", 820, kRow, kRightX, kRow},
      {"on the ground", 820, 600, 820, 600},
      {"on a crate, moved off and back", kLeftX, kRow, kLeftX, 600},
  };
  for (const Case& c : cases) {
    Press(c.downX, c.downY);
    MoveTo(c.upX, c.upY);
    Release();
    EXPECT_THAT(Taps(), IsEmpty()) << c.what;
  }
}

TEST_F(SceneTapTest, ATapOnAButtonGoesToTheButtonOnly) {
  // The button lies over the right crate's lower half.
  Press(kRightX, 320);
  Release();
  EXPECT_THAT(Taps(), ElementsAre("menu.Ping"));

  Press(kRightX, 320);  // pressed on the button, released on the crate above it
  MoveTo(kRightX, 430);
  Release();
  EXPECT_THAT(Taps(), IsEmpty());
}

TEST_F(SceneTapTest, TapsPassThroughTheIgnoreLayerAndNeedACamera) {
  Press(kBelowX, kRow);
  Release();
  EXPECT_THAT(Taps(), ElementsAre("below.OnTap"));

  Find("Camera").SetActive(false);
  EXPECT_EQ(GetEngine().GetSceneTaps().ObjectAt(kRightX, kRow), nullptr);
  Press(kRightX, kRow);
  Release();
  EXPECT_THAT(Taps(), IsEmpty());
}

TEST_F(SceneTapTest, AnObjectDeactivatedBetweenPressAndReleaseIsNotTapped) {
  Press(kRightX, kRow);
  Find("Right").SetActive(false);
  Release();
  EXPECT_THAT(Taps(), IsEmpty());
}

}  // namespace
}  // namespace ravelmoor::testing
