/*
 * Feeds pointer, touch and key events to the input and asks the interface whether Brake is held.
 * SetUp loads the touch layer and runs one frame, so that the button is laid out before the first
 * press. After that the tests send events and query at once: IsHeld answers from the current input
 * with no frame in between, and another frame is run only when the screen size changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/time/GameClock.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The run's touch layer: a Brake button in the bottom-right corner (1440..1600 x 40..200 at
// 1640 x 740), held by Space and a controller's south button too.
constexpr std::string_view kTouchLayer = R"({ "objects": [
  { "name": "TouchControls", "components": [ { "type": "Canvas", "sortingOrder": 10 } ], "children": [
    { "name": "BrakeButton", "components": [
        { "type": "RectTransform", "anchorMin": [1, 0, 0], "anchorMax": [1, 0, 0], "pivot": [1, 0, 0],
          "anchoredPosition": [-40, 40, 0], "sizeDelta": [160, 160, 0] },
        { "type": "Image", "color": [1, 1, 1, 0.4] },
        { "type": "TouchButton", "buttonName": "Brake", "keys": ["Space", "ControllerA"] } ] } ] } ] })";

class UiTouchControlsTest : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadScene(kTouchLayer));
    RunFrames(1);
  }
  Input& In() { return GetEngine().GetInput(); }
  bool BrakeHeld() { return GetEngine().GetUi().Touch().IsHeld("Brake"); }
};

TEST_F(UiTouchControlsTest, BrakeIsHeldWhileThePointerIsDownInsideIt) {
  struct Case {
    std::string what;
    float x, y;
    bool held;
  };
  // The edges matter: the corner point 1440, 40 counts as inside, while one pixel beyond the left
  // edge at 1440 or the top edge at 200 is outside.
  const Case cases[] = {
      {"centre", 1520, 120, true},    {"lower-left corner", 1440, 40, true}, {"left of it", 1439, 120, false},
      {"above it", 1520, 201, false}, {"screen centre", 820, 370, false},
  };
  for (const Case& c : cases) {
    In().PointerDown(c.x, c.y);
    EXPECT_EQ(BrakeHeld(), c.held) << c.what;
    In().PointerUp();
    EXPECT_FALSE(BrakeHeld()) << c.what << ", released";
  }
}

TEST_F(UiTouchControlsTest, ASecondFingerHoldsBrakeWhileTheFirstSteers) {
  In().PointerDown(300, 300);
  // The first finger arrives twice, as the pointer and as touch 1 at the same spot; touch 2 is a
  // separate finger that must not move the pointer.
  In().TouchAt(1, 300, 300);
  EXPECT_FALSE(BrakeHeld());
  In().TouchAt(2, 1520, 120);
  EXPECT_TRUE(BrakeHeld());
  EXPECT_EQ(In().PointerPosition(), Vector3(300, 300, 0)) << "the steering finger stays the pointer";
  In().TouchUp(2);
  EXPECT_FALSE(BrakeHeld());
}

TEST_F(UiTouchControlsTest, SlidingOntoAndOffTheButtonHoldsAndReleasesIt) {
  In().PointerDown(820, 120);
  EXPECT_FALSE(BrakeHeld());
  In().PointerMove(1500, 120);
  EXPECT_TRUE(BrakeHeld());
  In().PointerMove(1300, 120);
  EXPECT_FALSE(BrakeHeld());
}

TEST_F(UiTouchControlsTest, BrakeIsHeldByItsKeys) {
  for (const std::string key : {"Space", "ControllerA"}) {
    In().SetKey(key, true);
    EXPECT_TRUE(BrakeHeld()) << key;
    In().SetKey(key, false);
    EXPECT_FALSE(BrakeHeld()) << key;
  }
  In().SetKey("Return", true);
  EXPECT_FALSE(BrakeHeld()) << "an unrelated key";
}

TEST_F(UiTouchControlsTest, BrakeFollowsTheLayoutAtTheLowResolution) {
  In().SetScreenSize(820, 370);
  RunFrames(1);
  In().PointerDown(760, 60);  // the button is now 720..800 x 20..100
  EXPECT_TRUE(BrakeHeld());
  // This point lies beyond the 820-wide screen, so a hit here would mean the old rectangle was
  // still in use.
  In().PointerMove(1520, 120);  // where it was at full size
  EXPECT_FALSE(BrakeHeld());
}

TEST_F(UiTouchControlsTest, HiddenLayerHoldsNothingAndAMissingNameWarnsOnce) {
  // Both ways of holding the button are used here, the key and the pointer, and neither may count
  // while the layer is hidden. The second query checks that the warning is not repeated.
  Find("TouchControls").SetActive(false);
  In().SetKey("Space", true);
  In().PointerDown(1520, 120);
  EXPECT_FALSE(BrakeHeld());
  EXPECT_FALSE(BrakeHeld());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("\"Brake\""));
}

TEST_F(UiTouchControlsTest, TheBrakeCatchesThePointerForTheInterface) {
  EXPECT_TRUE(GetEngine().GetUi().IsPointerOverUi(1520, 120));
  EXPECT_FALSE(GetEngine().GetUi().IsPointerOverUi(400, 120));
}

}  // namespace
}  // namespace ravelmoor::testing
