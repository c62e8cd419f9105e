/*
 * Moves the button focus with keys, controller, stick, pointer and scripted input, and checks
 * where it lands, which buttons are pressed and how they are drawn. The scenes are JSON text
 * joined from small pieces, and each button says its own name to one recorder, so a click can be
 * read from the journal as that name. The fixtures for button looks and click reports build on the
 * focus fixture and use its grid and helpers. Focus moves and presses happen in frames, so a test
 * sets the input, runs frames and then checks; reading the journal empties it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A button 200 x 100 with its bottom-left corner at (x, y) of the 1640 x 740 canvas; a click says
// its name to the recorder "Log".
std::string ButtonJson(const std::string& name, int x, int y, const std::string& extra = "") {
  // The extra text lands inside the Button component, right after its onClick list, so it is
  // either empty or starts with a comma. The name goes into the JSON as it is, three times, and so
  // must not hold quotes or backslashes.
  return R"({ "name": ")" + name + R"(", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
        "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(, 0], "sizeDelta": [200, 100, 0] },
      { "type": "Image", "color": [0.4, 0.8, 1, 1] },
      { "type": "Button", "onClick": [ { "target": "Log", "method": "Say", "argument": ")" +
         name + R"(" } ])" + extra + R"( } ], "children": [
      { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
          { "type": "Text", "text": ")" +
         name + R"(" } ] } ] })";
}

// Two rows of three, and "Side" to the right between the rows. Centres: B00 (200, 550),
// B01 (500, 550), B02 (800, 550); B10 (200, 250), B11 (500, 250), B12 (800, 250); Side (1200, 400).
// "Pause" in a corner is left out of the focus, and Escape presses it.
std::string GridScene(const std::string& modal = "") {
  // The modal text becomes the canvas's last child, which puts it over all the buttons. It follows
  // "Pause" directly, so it has to bring its own leading comma.
  return R"({ "objects": [
    { "name": "Log", "components": [ { "type": "Recorder", "label": "log" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ )" +
         ButtonJson("B00", 100, 500) + ", " + ButtonJson("B01", 400, 500) + ", " + ButtonJson("B02", 700, 500) + ", " +
         ButtonJson("B10", 100, 200) + ", " + ButtonJson("B11", 400, 200) + ", " + ButtonJson("B12", 700, 200) + ", " +
         ButtonJson("Side", 1100, 350) + ", " +
         ButtonJson("Pause", 1400, 600, R"(, "focusable": false, "cancelShortcut": true)") + modal + R"( ] } ] })";
}

// A full-screen backdrop that catches the pointer, with one button of its own on it.
std::string Modal(bool active = true) {
  // The first piece is made a std::string because two plain character pointers cannot be joined
  // with +. With active false the backdrop is in the scene but hidden, so that a test can open it
  // later.
  return std::string(R"(, { "name": "Dim", "active": )") + (active ? "true" : "false") + R"(, "components": [
    { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
    { "type": "Image", "color": [0, 0, 0, 0.55] } ], "children": [ )" +
         ButtonJson("Resume", 700, 50, R"(, "cancelShortcut": true)") + " ] }";
}

class UiFocusTest : public EngineFixture {
 protected:
  void SetUp() override { Load(GridScene()); }
  void Load(const std::string& scene) {
    // A failed load leaves only this function. From SetUp that also keeps the test body from
    // running; called inside a test, it does not, and the test goes on.
    ASSERT_TRUE(LoadScene(scene));
    RunFrames(1);
    TakeJournal();
  }
  UiSystem& Ui() { return GetEngine().GetUi(); }
  Input& In() { return GetEngine().GetInput(); }
  Button& ButtonAt(const std::string& name) { return *Find("Canvas/" + name).GetComponent<Button>(); }
  std::string FocusedName() {
    const Button* focused = Ui().Focused();
    return focused ? focused->Object().Name() : "(none)";
  }
  // A key or stick pushed for one frame and let go for the next. "StickRight" and "StickDown"
  // push the controller's stick all the way.
  void Tap(const std::string& key) {
    if (key == "StickRight" || key == "StickDown") {
      if (key == "StickRight") {
        In().SetStickX(1);
      } else {
        In().SetStickY(-1);
      }
      RunFrames(1);
      // The stick has to be back in the middle for a frame, or the next push the same way would
      // count as the old one still held over.
      In().SetStickX(0);
      In().SetStickY(0);
    } else {
      In().SetKey(key, true);
      RunFrames(1);
      In().SetKey(key, false);
    }
    // The release gets a frame of its own, so the same key can be tapped twice in a row and count
    // as two presses.
    RunFrames(1);
  }
  std::vector<std::string> Said() {
    std::vector<std::string> said;
    for (const std::string& line : TakeJournal()) {
      // "log.Say " is eight characters long, so "log.Say B00" gives "B00". The blank is there even
      // when the text is empty, which keeps the cut within the line.
      if (line.starts_with("log.Say")) said.push_back(line.substr(8));
    }
    return said;
  }
};

TEST_F(UiFocusTest, KeysAndTheControllerMoveTheFocusToTheNearestButtonThatWay) {
  // Each case starts with no focus, so its first key only gives it. From Side at (1200, 400), B02
  // and B12 are equally far to the left: 400 across and 150 up or down. B02, which comes first in
  // the scene, is the expected one.
  const struct {
    std::vector<std::string> keys;
    const char* focused;
  } cases[] = {
      {{}, "(none)"},
      {{"Down"}, "B00"},  // the first key only gives the focus, to the top-left button
      {{"Right"}, "B00"},
      {{"Down", "Right"}, "B01"},
      {{"Down", "Down"}, "B10"},
      {{"Down", "Left"}, "B00"},  // nothing that way: it stays
      {{"Down", "Up"}, "B00"},
      {{"Down", "Down", "Right", "Right"}, "B12"},
      {{"Down", "Right", "Right", "Right"}, "Side"},  // past the row's end, the nearest one ahead
      {{"Down", "Right", "Right", "Right", "Down"}, "B12"},
      {{"Down", "Right", "Right", "Right", "Left"}, "B02"},
      {{"Down", "Right", "Right", "Right", "Right"}, "Side"},  // "Pause" is not for the focus
      {{"ControllerDown", "ControllerRight", "ControllerDown"}, "B11"},
      {{"StickDown", "StickRight", "StickDown"}, "B11"},
  };
  for (const auto& c : cases) {
    // A new scene for each case clears the focus the last one left behind.
    Load(GridScene());
    std::string keys;
    for (const std::string& key : c.keys) {
      Tap(key);
      keys += key + " ";
    }
    EXPECT_EQ(FocusedName(), c.focused) << "after " << keys;
    EXPECT_THAT(Said(), IsEmpty()) << "moving presses nothing, after " << keys;
  }
}

TEST_F(UiFocusTest, TheSouthButtonBrakesRatherThanPressesWhileABrakeControlListensToIt) {
  // The brake lists ControllerA among its keys, which takes that button away from confirming.
  // "Return" is not on its list and still presses the focused button.
  Load(GridScene(R"(, { "name": "Brake", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
        "anchoredPosition": [1400, 50, 0], "sizeDelta": [200, 150, 0] },
      { "type": "TouchButton", "keys": ["Space", "ControllerA"] } ] })"));
  Tap("Down");
  // B00 has the focus here, so without the brake this would press it.
  Tap("ControllerA");
  EXPECT_THAT(Said(), IsEmpty());
  In().SetKey("ControllerA", true);
  // No frame has run since the key was set: the touch control answers from the present state of
  // the keys.
  EXPECT_TRUE(Ui().Touch().IsHeld("Brake"));
  In().SetKey("ControllerA", false);
  Tap("Return");
  EXPECT_THAT(Said(), ElementsAre("B00")) << "the keyboard's confirm is nobody else's";
}

TEST_F(UiFocusTest, AStickHeldOverStepsOnceAndWobblingDoesNotStepAgain) {
  Tap("Down");
  In().SetStickX(0.9f);
  RunFrames(3);
  In().SetStickX(0.4f);  // eased back, but not to the middle
  RunFrames(1);
  In().SetStickX(0.9f);
  RunFrames(1);
  // The focus started at B00, so B01 is one step. A second step, from holding on or from the
  // wobble down to 0.4 and back, would have reached B02.
  EXPECT_EQ(FocusedName(), "B01");
}

TEST_F(UiFocusTest, ButtonsOutOfUseAreSkippedAndADefaultButtonTakesTheFirstFocus) {
  ButtonAt("B01").interactable = false;
  Find("Canvas/B11").SetActive(false);
  Tap("Down");
  Tap("Right");
  EXPECT_EQ(FocusedName(), "B02") << "past the button that is not interactable";
  // Down goes from B02 to B12 below it. Left from there would meet B11, which is hidden, and so
  // lands on B10.
  Tap("Down");
  Tap("Left");
  EXPECT_EQ(FocusedName(), "B10") << "past the hidden button";

  Load(GridScene());
  // Without a default, the first key gives the focus to the top-left button, whatever its
  // direction. The flag puts B12 in its place.
  ButtonAt("B12").defaultFocus = true;
  Tap("Up");
  EXPECT_EQ(FocusedName(), "B12");
}

TEST_F(UiFocusTest, TheFocusLeavesAButtonThatGoesOutOfUse) {
  Tap("Down");
  Tap("Right");
  ASSERT_EQ(FocusedName(), "B01");
  // B00, B02 and B11 are all 300 away from B01. The focus is expected on B00, the first of them in
  // the scene.
  ButtonAt("B01").interactable = false;
  RunFrames(1);
  EXPECT_EQ(FocusedName(), "B00") << "to its nearest neighbour";
  // A hidden button is treated unlike one that is merely out of use: the nearest to B00 would be
  // B10, 300 below it, yet the focus goes to B02. B01 is passed over because it is still not
  // interactable.
  Find("Canvas/B00").SetActive(false);
  RunFrames(1);
  EXPECT_EQ(FocusedName(), "B02") << "hidden: to the top-left button that is left";
  // (1000, 100) is on none of the buttons, so the focus goes because of the press itself, not
  // because another button took it.
  In().PointerDown(1000, 100);
  RunFrames(1);
  EXPECT_EQ(FocusedName(), "(none)") << "a pointer press takes the focus away";
  In().PointerUp();
}

TEST_F(UiFocusTest, AScreenOverTheButtonsTakesTheFocusAndEscape) {
  Load(GridScene(Modal()));
  Tap("Down");
  EXPECT_EQ(FocusedName(), "Resume") << "the buttons under the backdrop cannot be reached";
  Tap("Up");
  EXPECT_EQ(FocusedName(), "Resume");
  // Both Pause and Resume carry the cancel shortcut. Only Resume lies above the backdrop, so
  // exactly one of the two may answer.
  Tap("Escape");
  EXPECT_THAT(Said(), ElementsAre("Resume")) << "the reachable shortcut, not the covered Pause";

  // The screen opens over the focused button, and closes again.
  Load(GridScene(Modal(false)));
  Tap("Down");
  ASSERT_EQ(FocusedName(), "B00");
  // B00 stays active and interactable but is now covered, and that alone is enough to move the
  // focus in the next frame.
  Find("Canvas/Dim").SetActive(true);
  RunFrames(1);
  EXPECT_EQ(FocusedName(), "Resume");
  Find("Canvas/Dim").SetActive(false);
  RunFrames(1);
  EXPECT_EQ(FocusedName(), "B00");
}

TEST_F(UiFocusTest, ConfirmPressesTheFocusedButtonAndCancelTheShortcut) {
  for (const char* confirm : {"Return", "Keypad Enter", "ControllerA"}) {
    Load(GridScene());
    Tap(confirm);
    EXPECT_EQ(FocusedName(), "B00") << confirm << " with nothing focused only gives the focus";
    EXPECT_THAT(Said(), IsEmpty()) << confirm;
    Tap("Right");
    Tap(confirm);
    EXPECT_THAT(Said(), ElementsAre("B01")) << confirm;
    // The journal was emptied by the check above, so the single "B01" found afterwards comes from
    // these five frames of holding.
    In().SetKey(confirm, true);
    RunFrames(5);
    In().SetKey(confirm, false);
    RunFrames(1);
    EXPECT_THAT(Said(), ElementsAre("B01")) << confirm << " held down presses once";
  }
  for (const char* cancel : {"Escape", "ControllerStart"}) {
    Load(GridScene());
    Tap(cancel);
    EXPECT_THAT(Said(), ElementsAre("Pause")) << cancel << " needs no focus";
    ButtonAt("Pause").interactable = false;
    Tap(cancel);
    EXPECT_THAT(Said(), IsEmpty()) << cancel << " leaves a shortcut that is not interactable";
  }
}

// A quick tap can be down and up again before the next frame: it still moves, presses and cancels,
// once each.
TEST_F(UiFocusTest, AKeyTappedBetweenTwoFramesStillCounts) {
  // Once both calls are made the key is up again, so looking only at whether it is held would miss
  // the tap. The frame has to learn that it went down in between.
  auto quickTap = [this](const char* key) {
    In().SetKey(key, true);
    In().SetKey(key, false);
    RunFrames(1);
  };
  Load(GridScene());
  quickTap("Down");
  quickTap("Right");
  EXPECT_EQ(FocusedName(), "B01");
  quickTap("Return");
  // Two more frames would bring a second line if the tap were still counted after its own frame.
  RunFrames(2);
  EXPECT_THAT(Said(), ElementsAre("B01"));
  quickTap("Escape");
  RunFrames(2);
  EXPECT_THAT(Said(), ElementsAre("Pause"));
}

// What a button looks like, from the draw list: its fill, where the fill sits, and its label.
struct Look {
  Color fill;
  UiRect rect;
  Color label;
  int outlineQuads = 0;  // solid quads of the focus ring
};

class UiButtonLookTest : public UiFocusTest {
 protected:
  Look LookOf(const std::string& name) {
    Look look;
    const GameObject* button = &Find("Canvas/" + name);
    const GameObject* label = &Find("Canvas/" + name + "/Label");
    // Relies on the order of the list: a button's first quad is its image, and further quads with
    // the same source belong to the focus ring. The label's quads have their own source, and the
    // last of them sets the label colour.
    bool fillSeen = false;
    for (const UiQuad& quad : Ui().BuildDrawList(1640, 740).Quads()) {
      if (quad.source == button && !fillSeen) {
        look.fill = quad.color;
        look.rect = quad.Bounds();
        fillSeen = true;
      } else if (quad.source == button) {
        ++look.outlineQuads;
      } else if (quad.source == label) {
        look.label = quad.color;
      }
    }
    return look;
  }
};

TEST_F(UiButtonLookTest, APressedButtonIsDarkerAndLowerUntilLetGo) {
  const Look idle = LookOf("B00");
  EXPECT_EQ(idle.fill, (Color{0.4f, 0.8f, 1, 1}));
  EXPECT_EQ(idle.rect, (UiRect{100, 500, 200, 100}));

  In().PointerDown(200, 550);
  RunFrames(1);
  const Look pressed = LookOf("B00");
  // Red, green and blue are multiplied by 0.75, giving 0.3, 0.6 and 0.75; alpha stays 1, so a
  // pressed button does not look faded.
  EXPECT_EQ(pressed.fill, (Color{0.4f * 0.75f, 0.8f * 0.75f, 0.75f, 1})) << "a quarter darker";
  EXPECT_EQ(pressed.rect, (UiRect{100, 496, 200, 100})) << "4 units down";
  EXPECT_EQ(pressed.label, idle.label) << "the label keeps its colour";
  // Only the drawing sinks. If the rectangle for taps sank too, a press in the top 4 units, from
  // 596 to 600, would fall outside the button it had just pressed.
  EXPECT_FLOAT_EQ(Find("Canvas/B00").GetComponent<RectTransform>()->ScreenRect().y, 500)
      << "taps still meet the button where it stands";
  In().PointerUp();
  RunFrames(1);
  EXPECT_EQ(LookOf("B00").rect, idle.rect);
  EXPECT_THAT(Said(), ElementsAre("B00"));

  // Held by the keyboard.
  Tap("Down");
  // The key before this gave the focus to B00, since the pointer press earlier had left nothing
  // focused.
  In().SetKey("Return", true);
  RunFrames(1);
  EXPECT_EQ(LookOf("B00").rect, (UiRect{100, 496, 200, 100}));
  In().SetKey("Return", false);
  RunFrames(1);
  EXPECT_EQ(LookOf("B00").rect, idle.rect);
}

TEST_F(UiButtonLookTest, AButtonOutOfUseFadesWithItsLabelAndTheFocusedOneHasARing) {
  ButtonAt("B01").interactable = false;
  // The list is built anew inside LookOf, so the change shows without running a frame. Both alphas
  // start at 1 and become 1 * 0.4.
  const Look faded = LookOf("B01");
  EXPECT_FLOAT_EQ(faded.fill.a, 0.4f);
  EXPECT_FLOAT_EQ(faded.label.a, 0.4f) << "the label fades as much";

  EXPECT_EQ(LookOf("B00").outlineQuads, 0);
  Tap("Down");
  // The button's fill is not counted among these four.
  EXPECT_EQ(LookOf("B00").outlineQuads, 4) << "four sides of a ring";
  EXPECT_EQ(LookOf("B02").outlineQuads, 0);
}

// Counts the clicks the interface reports, as the click sound would hear them.
class UiClickHookTest : public UiFocusTest {
 protected:
  void SetUp() override {
    UiFocusTest::SetUp();
    // The first argument marks the owner of the handler; the same pointer is needed to remove it
    // again.
    Ui().SetClickHandler(this, [this](const Button& button) { clicks.push_back(button.Object().Name()); });
  }
  // The handler captures this fixture, so it has to be removed before the fixture is gone.
  void TearDown() override { Ui().ClearClickHandler(this); }
  // Hands over the list and leaves an empty one, so each check sees only the clicks since the one
  // before.
  std::vector<std::string> TakeClicks() { return std::exchange(clicks, {}); }
  std::vector<std::string> clicks;
};

TEST_F(UiClickHookTest, EveryPathCallsTheHandlerOncePerClick) {
  // All four ways end on B01 and run in turn on one scene without a reload. The keyboard case
  // counts on nothing being focused when it begins: its first Down gives B00 the focus, and Right
  // goes on to B01. The pointer case before it leaves no focus behind.
  const struct {
    const char* path;
    std::function<void()> press;
  } cases[] = {
      {"pointer",
       [this] {
         In().PointerDown(500, 550);
         RunFrames(1);
         In().PointerUp();
         RunFrames(1);
       }},
      {"keyboard",
       [this] {
         Tap("Down");
         Tap("Right");
         Tap("Return");
       }},
      {"scripted press",
       [this] {
         ScriptedInputEvent event;
         event.kind = ScriptedInputEvent::Kind::Press;
         event.name = "B01";
         ScriptedInput::Deliver(event, GetEngine());
         RunFrames(1);
       }},
      {"code", [this] { ButtonAt("B01").Click(); }},
  };
  for (const auto& c : cases) {
    c.press();
    // The handler and the button's own binding are checked side by side: each click has to reach
    // both, once.
    EXPECT_THAT(TakeClicks(), ElementsAre("B01")) << c.path;
    EXPECT_THAT(Said(), ElementsAre("B01")) << c.path;
  }
  Tap("Escape");
  EXPECT_THAT(TakeClicks(), ElementsAre("Pause"));

  ButtonAt("B01").interactable = false;
  // Click called from code is held back as well, not only the pointer.
  ButtonAt("B01").Click();
  In().PointerDown(500, 550);
  RunFrames(1);
  In().PointerUp();
  RunFrames(1);
  EXPECT_THAT(TakeClicks(), IsEmpty()) << "a button out of use makes no click";

  // &clicks is not the pointer the handler was set with, so this call must leave it in place.
  Ui().ClearClickHandler(&clicks);
  ButtonAt("B00").Click();
  EXPECT_THAT(TakeClicks(), ElementsAre("B00")) << "only its owner removes the handler";
}

TEST_F(UiFocusTest, AScriptedPressFindsShownButtonsByNameAndElseTapsTheSceneObject) {
  std::string error;
  std::optional<ScriptedInput> script =
      ScriptedInput::Parse("0 press B12\n0 press B01\n0 press B02\n0 press Log\n0 press Nobody\n", "script.txt", error);
  ASSERT_TRUE(script) << error;
  // Of the five names in the script, B12 can be pressed, B01 is out of use, B02 is hidden, Log is
  // an object without a button, and Nobody does not exist.
  ButtonAt("B01").interactable = false;
  Find("Canvas/B02").SetActive(false);
  // A line that fails does not stop the rest: Log comes after two failing lines and is still
  // tapped.
  script->DeliverDue(GetEngine());
  RunFrames(1);
  // The whole journal is taken because Said would drop the OnTap line. It also holds the frame's
  // hook lines, so the checks look for single lines and not for the full list.
  const std::vector<std::string> journal = TakeJournal();
  EXPECT_THAT(journal, ::testing::Contains("log.Say B12"));
  EXPECT_THAT(journal, ::testing::Contains("log.OnTap")) << "a scene object without a button is tapped";
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("log.Say B01")));
  // Three lines fail, and their errors come in the order of the script, each with its line number.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_THAT(errors[0], HasSubstr("input line 2: the button \"B01\" is not interactable"));
  EXPECT_THAT(errors[1], HasSubstr("input line 3: no shown button or active object named \"B02\""));
  EXPECT_THAT(errors[2], HasSubstr("input line 5: no shown button or active object named \"Nobody\""));

  Load(GridScene(Modal()));
  script = ScriptedInput::Parse("0 press B00\n0 press Resume\n", "script.txt", error);
  ASSERT_TRUE(script) << error;
  // B00 is shown and interactable here but lies under the backdrop, so it gets an error of its own
  // kind, while Resume on top is pressed.
  script->DeliverDue(GetEngine());
  RunFrames(1);
  EXPECT_THAT(Said(), ElementsAre("Resume"));
  // Loading a new scene does not clear the errors: three are left from before, so the new one is
  // at index 3.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_THAT(errors[3], HasSubstr("input line 1: the button \"B00\" is covered"));
}

}  // namespace
}  // namespace ravelmoor::testing
