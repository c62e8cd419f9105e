/*
 * Sends presses and releases to buttons on a small canvas and checks which bound operations they
 * call, seen as lines that recorder components write to the fixture's journal. Some tests hand the
 * pointer phases straight to the UI, some go through the input state and need frames to run, and
 * some call Click on the button itself. Taking the journal empties it, so a check sees what
 * happened since the last one. Loading and frames write hook lines too, which have to be thrown
 * away or filtered out before the calls are compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Phase = UiSystem::PointerPhase;

// Two buttons on a panel: "Play" (100..300 x 100..200) calls Ping on the recorder "Menu";
// "Front" overlaps its right half (200..400) and pings "Other". A label inside Play is part of it.
constexpr std::string_view kMenu = R"({ "objects": [
  { "name": "Menu", "components": [ { "type": "Recorder", "label": "menu" } ] },
  { "name": "Other", "components": [ { "type": "Recorder", "label": "other" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0.5], "raycastTarget": false } ], "children": [
      { "name": "Play", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
            "anchoredPosition": [100, 100, 0], "sizeDelta": [200, 100, 0] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Menu", "method": "Ping" } ] } ], "children": [
        { "name": "Label", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
            { "type": "Text", "text": "Play", "raycastTarget": true } ] } ] },
      { "name": "Front", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
            "anchoredPosition": [200, 100, 0], "sizeDelta": [200, 100, 0] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": "Other", "component": "Recorder", "method": "Ping" } ] } ] }
    ] } ] } ] })";

class UiButtonTest : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadScene(kMenu));
    // This frame and the load before it leave hook lines in the journal; taking it here gives the
    // test an empty one.
    RunFrames(1);
    TakeJournal();
  }
  UiSystem& Ui() { return GetEngine().GetUi(); }
  Button& ButtonAt(std::string_view path) { return *Find(path).GetComponent<Button>(); }
  // Only the operations a tap called, not the frame's hooks.
  std::vector<std::string> Pings() {
    std::vector<std::string> pings;
    for (const std::string& line : TakeJournal()) {
      // Lines with another ending are dropped for good, since the journal has already been
      // emptied. A later call does not find them.
      if (line.ends_with(".Ping")) pings.push_back(line);
    }
    return pings;
  }
  // Down and up at one place; returns whether the UI took both.
  bool Tap(float x, float y) {
    const bool down = Ui().HandlePointer(Phase::Down, x, y);
    const bool up = Ui().HandlePointer(Phase::Up, x, y);
    // This failure does not stop the test; the tap then counts as not taken.
    EXPECT_EQ(down, up) << "down and up at (" << x << ", " << y << ") disagree";
    return down && up;
  }
};

TEST_F(UiButtonTest, TapCallsTheBoundOperation) {
  EXPECT_TRUE(Tap(150, 150));
  EXPECT_THAT(Pings(), ElementsAre("menu.Ping"));
  // On the label inside the button, too.
  EXPECT_TRUE(Tap(120, 190));
  EXPECT_THAT(Pings(), ElementsAre("menu.Ping"));
}

TEST_F(UiButtonTest, TapReachesOnlyTheTopmostButton) {
  // Front is drawn after Play and covers its right half.
  EXPECT_TRUE(Tap(250, 150));
  // x = 250 lies in both rectangles, 100..300 and 200..400. The list must hold exactly one line,
  // so a tap that also went through to Play would fail here.
  EXPECT_THAT(Pings(), ElementsAre("other.Ping"));
}

TEST_F(UiButtonTest, TapsThatAreNotTapsOfOneVisibleInteractableButtonCallNothing) {
  struct Case {
    std::string what;
    std::function<void()> prepare;
    // Both phases use y = 150, so the cases differ only in x: 150 is on Play alone, 350 on Front
    // alone, and 600 is beside both.
    float downX, upX;
  };
  const std::vector<Case> cases = {
      {"hidden", [this] { Find("Canvas/Panel/Play").SetActive(false); }, 150, 150},
      {"panel hidden", [this] { Find("Canvas/Panel").SetActive(false); }, 150, 150},
      {"not interactable", [this] { ButtonAt("Canvas/Panel/Play").interactable = false; }, 150, 150},
      {"button component disabled", [this] { ButtonAt("Canvas/Panel/Play").SetEnabled(false); }, 150, 150},
      {"down on one, up on another", [] {}, 150, 350},
      {"down on a button, up beside it", [] {}, 150, 600},
      {"down beside, up on a button", [] {}, 600, 150},
  };
  for (const Case& c : cases) {
    // The preparations hide or disable parts of the scene, so each case starts from a newly loaded
    // one. The journal is emptied before the preparation runs, which leaves only what the two
    // pointer phases cause.
    ASSERT_TRUE(LoadScene(kMenu));
    RunFrames(1);
    TakeJournal();
    c.prepare();
    // Tap does not fit here: it uses one place for both phases and expects them to be taken alike.
    // What the UI returns is of no interest in these cases, only that no operation runs.
    Ui().HandlePointer(Phase::Down, c.downX, 150);
    Ui().HandlePointer(Phase::Up, c.upX, 150);
    EXPECT_THAT(Pings(), IsEmpty()) << c.what;
  }
}

TEST_F(UiButtonTest, MadeInteractableBetweenDownAndUpStillNeedsANewPress) {
  ButtonAt("Canvas/Panel/Play").interactable = false;
  // The button cannot be pressed at this moment, so there is no press for the release to complete,
  // although the same place is interactable by then.
  Ui().HandlePointer(Phase::Down, 150, 150);
  ButtonAt("Canvas/Panel/Play").interactable = true;
  Ui().HandlePointer(Phase::Up, 150, 150);
  EXPECT_THAT(Pings(), IsEmpty());
}

TEST_F(UiButtonTest, PointerOverTheUiIsTakenElsewhereItIsNot) {
  // (350, 150) is on Front, (600, 400) has only the panel under it, and (99, 150) is one unit left
  // of Play's edge at 100.
  struct Case {
    float x, y;
    bool overUi;
  };
  // The translucent panel lets the pointer through; buttons and the raycast label catch it.
  for (const Case& c : {Case{150, 150, true}, Case{350, 150, true}, Case{600, 400, false}, Case{99, 150, false}}) {
    // The hover test and the tap have to agree at each place. If they did not, a touch could count
    // as the scene's and still press a button, or be lost to both.
    EXPECT_EQ(Ui().IsPointerOverUi(c.x, c.y), c.overUi) << "at (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(Tap(c.x, c.y), c.overUi) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(UiButtonTest, PointerFromInputTapsOnceAcrossFrames) {
  Input& input = GetEngine().GetInput();
  // The press is only noted here; the UI takes it up in the frame that follows.
  input.PointerDown(150, 150);
  RunFrames(1);
  EXPECT_TRUE(Ui().PointerTakenThisFrame());
  EXPECT_THAT(Pings(), IsEmpty()) << "a press alone is no tap";
  RunFrames(2);
  input.PointerUp();
  // The release is dealt with in the first of these frames. The second would show an extra Ping if
  // it were counted again.
  RunFrames(2);
  EXPECT_THAT(Pings(), ElementsAre("menu.Ping"));

  // This place lies inside the panel, but the panel's image is no raycast target, so the press
  // passes through it.
  input.PointerDown(600, 400);
  RunFrames(1);
  EXPECT_FALSE(Ui().PointerTakenThisFrame()) << "a touch on the open screen is the scene's";
  input.PointerUp();
  RunFrames(1);
  EXPECT_THAT(Pings(), IsEmpty());
}

TEST_F(UiButtonTest, ATapShorterThanAFrameStillTaps) {
  Input& input = GetEngine().GetInput();
  input.PointerDown(150, 150);  // a trackpad click: down and up between two frames
  input.PointerUp();
  RunFrames(1);
  EXPECT_THAT(Pings(), ElementsAre("menu.Ping"));

  // Held on the button, then let go and pressed again between two frames: the release taps, and
  // the new press is under way.
  input.PointerDown(150, 150);
  RunFrames(1);
  input.PointerUp();
  input.PointerDown(150, 150);
  // This frame gets a release and a new press at once. One Ping is right: the release ends the old
  // press, while the new one has not been let go yet.
  RunFrames(1);
  EXPECT_THAT(Pings(), ElementsAre("menu.Ping"));
  // Letting go gives one more Ping, which shows that the second press was kept and not swallowed
  // together with the release before it.
  input.PointerUp();
  RunFrames(1);
  EXPECT_THAT(Pings(), ElementsAre("menu.Ping"));
}

TEST_F(UiButtonTest, ABindingToAMissingOperationIsReportedWhenTheButtonWakes) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Menu", "components": [ { "type": "Recorder" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Play", "components": [ { "type": "RectTransform" },
          { "type": "Button", "onClick": [ { "target": "Menu", "method": "Pong" } ] } ] } ] } ] })"));
  // The test has run no frame and touched no button yet, so the report comes from bringing the
  // scene up. The count is asserted because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("Canvas/Play"));
  EXPECT_THAT(errors[0], ::testing::HasSubstr("\"Pong\""));
  // Tapping it then does nothing more than that.
  ButtonAt("Canvas/Play").Click();
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(UiButtonTest, ABindingsArgumentReachesAnOperationThatTakesAText) {
  // The button "Menu" binds Say twice, with and without an argument. "Odd" gives an argument to
  // Ping, which takes none, and is the one binding that must be reported.
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Flow", "components": [ { "type": "Recorder", "label": "flow" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Menu", "components": [ { "type": "RectTransform" },
          { "type": "Button", "onClick": [ { "target": "Flow", "method": "Say", "argument": "MainMenu" },
                                           { "target": "Flow", "method": "Say" } ] } ] },
      { "name": "Odd", "components": [ { "type": "RectTransform" },
          { "type": "Button", "onClick": [ { "target": "Flow", "method": "Ping", "argument": "MainMenu" } ] } ] }
    ] } ] })"));
  ASSERT_EQ(errors.size(), 1u) << "a text given to an operation that takes none";
  EXPECT_THAT(errors[0], ::testing::HasSubstr("Canvas/Odd"));
  EXPECT_THAT(errors[0], ::testing::HasSubstr("takes no text"));
  TakeJournal();

  ButtonAt("Canvas/Menu").Click();
  // A binding without an argument hands Say an empty text, so the second line ends in the blank
  // that stands before the text.
  EXPECT_THAT(TakeJournal(), ElementsAre("flow.Say MainMenu", "flow.Say "));

  // Delayed calls have no text to give.
  Find("Flow").GetComponent<Recorder>()->Invoke("Say", 0);
  // Errors pile up within a test: the one from loading is still at index 0, so the new one is at
  // index 1.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[1], ::testing::HasSubstr("Recorder.Say takes a text"));
}

TEST_F(UiButtonTest, BindingsRunInOrderAndReachTheNamedComponent) {
  // The button lists B before A, against their order in the scene, so the expected order can only
  // come from the bindings. B carries two recorders to show that one binding makes one call.
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "A", "components": [ { "type": "Recorder", "label": "a" } ] },
    { "name": "B", "components": [ { "type": "Recorder", "label": "b1" }, { "type": "Recorder", "label": "b2" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Go", "components": [ { "type": "RectTransform" },
          { "type": "Button", "onClick": [ { "target": "B", "method": "Ping" },
                                           { "target": "A", "method": "Ping" } ] } ] } ] } ] })"));
  TakeJournal();
  ButtonAt("Canvas/Go").Click();
  // The first component of B that has the operation takes it.
  EXPECT_THAT(Pings(), ElementsAre("b1.Ping", "a.Ping"));
}

TEST_F(UiButtonTest, NothingIsOverTheUiOnceTheCanvasIsGone) {
  EXPECT_TRUE(Ui().IsPointerOverUi(150, 150));
  // The buttons lie under the canvas and go with it. After the next frame the hit test has to
  // answer no, and the draw list has to be empty, with no canvas to work from.
  GetWorld().Destroy(Find("Canvas"));
  RunFrames(1);
  EXPECT_FALSE(Ui().IsPointerOverUi(150, 150));
  EXPECT_TRUE(Ui().BuildDrawList(1640, 740).Quads().empty());
}

}  // namespace
}  // namespace ravelmoor::testing
