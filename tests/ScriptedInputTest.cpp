/*
 * Checks the text format of scripted input and its replay. Parse turns a script into events
 * ordered by time, or gives no script and an error naming the file and line. TakeDue hands over
 * the events whose time has come, and ApplyToInput passes each to an Input or returns false for a
 * press, which the caller has to deliver. Two helpers build the expected events and write event
 * lists as text, so that a whole parse is compared in one go.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/LifecycleEvent.h"
#include "platform/input/ScriptedInput.h"

namespace ravelmoor {
namespace {

// Gives each kind a readable word, with the finger phases told apart from the pointer's. The
// switch has no default, so a compiler that warns about unhandled enumerators points here when a
// kind is added.
std::string KindName(ScriptedInputEvent::Kind kind) {
  switch (kind) {
    case ScriptedInputEvent::Kind::PointerDown:
      return "down";
    case ScriptedInputEvent::Kind::PointerMove:
      return "move";
    case ScriptedInputEvent::Kind::PointerUp:
      return "up";
    case ScriptedInputEvent::Kind::Key:
      return "key";
    case ScriptedInputEvent::Kind::Axis:
      return "axis";
    case ScriptedInputEvent::Kind::Press:
      return "press";
    case ScriptedInputEvent::Kind::FingerDown:
      return "finger down";
    case ScriptedInputEvent::Kind::FingerMove:
      return "finger move";
    case ScriptedInputEvent::Kind::FingerUp:
      return "finger up";
    case ScriptedInputEvent::Kind::App:
      return "app";
  }
  return "?";
}

// One line per event with every field, so a mismatch shows exactly what differs.
std::string Describe(const std::vector<ScriptedInputEvent>& events) {
  std::ostringstream text;
  for (const ScriptedInputEvent& event : events) {
    // Fields that a kind does not use are printed too, so a parser that fills one by mistake fails
    // the comparison. Numbers come out with the stream's default of six significant digits, and
    // smaller differences than that go unnoticed.
    text << "line " << event.line << ": " << event.time << " " << KindName(event.kind) << " x=" << event.x
         << " y=" << event.y << " name='" << event.name << "' keyDown=" << event.keyDown << " finger=" << event.finger
         << " app=" << NameOf(event.app) << "\n";
  }
  return text.str();
}

// The defaults are what the parser must leave in the fields a kind does not use, including
// Background as the app event of a pointer move. An axis event carries its value in x. The
// arguments are positional, so a finger event has to spell out the empty name and the false
// keyDown to reach its id.
ScriptedInputEvent Event(int line, double time, ScriptedInputEvent::Kind kind, float x = 0, float y = 0,
                         std::string name = "", bool keyDown = false, std::int64_t finger = 0,
                         LifecycleEvent app = LifecycleEvent::Background) {
  ScriptedInputEvent event;
  event.line = line;
  event.time = time;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.name = std::move(name);
  event.keyDown = keyDown;
  event.finger = finger;
  event.app = app;
  return event;
}

using Kind = ScriptedInputEvent::Kind;

TEST(ScriptedInputTest, ReadsEveryKindOfEventAndSkipsBlanksAndComments) {
  const std::string text =
      "# drive to the garage\n"
      "\n"
      "0 down 820 370\r\n"
      "  0.25\tmove  830.5 -12  \n"
      "   # indented comment\n"
      "0.5 up\n"
      "1e0 key Space down\n"
      "1.5 key Space up\n"
      "2 press   Garage Door  Button  \n"
      "2.5 axis Horizontal -0.75\n"
      "   \t\n"
      "3 press Go\n"
      "3.1 finger 7 down 100 200\n"
      "3.2 finger 7 move 110.5 210\n"
      "3.3 finger 12 down 1500 100\n"
      "3.4 finger 7 up\n"
      "4 app background\n"
      "4.5 app foreground\n"
      "5 app focus-lost\n"
      "5.5 app focus-gained\n"
      "6 app low-memory";  // no newline at the end

  std::string error;
  const std::optional<ScriptedInput> script = ScriptedInput::Parse(text, "drive.txt", error);

  // Stops the test with the parser's message, as the script is dereferenced below.
  ASSERT_TRUE(script.has_value()) << error;
  const std::vector<ScriptedInputEvent> expected = {
      Event(3, 0, Kind::PointerDown, 820, 370),
      Event(4, 0.25, Kind::PointerMove, 830.5f, -12),
      Event(6, 0.5, Kind::PointerUp),
      Event(7, 1, Kind::Key, 0, 0, "Space", true),
      Event(8, 1.5, Kind::Key, 0, 0, "Space", false),
      Event(9, 2, Kind::Press, 0, 0, "Garage Door  Button"),
      Event(10, 2.5, Kind::Axis, -0.75f, 0, "Horizontal"),
      Event(12, 3, Kind::Press, 0, 0, "Go"),
      Event(13, 3.1, Kind::FingerDown, 100, 200, "", false, 7),
      Event(14, 3.2, Kind::FingerMove, 110.5f, 210, "", false, 7),
      Event(15, 3.3, Kind::FingerDown, 1500, 100, "", false, 12),
      Event(16, 3.4, Kind::FingerUp, 0, 0, "", false, 7),
      Event(17, 4, Kind::App, 0, 0, "", false, 0, LifecycleEvent::Background),
      Event(18, 4.5, Kind::App, 0, 0, "", false, 0, LifecycleEvent::Foreground),
      Event(19, 5, Kind::App, 0, 0, "", false, 0, LifecycleEvent::FocusLost),
      Event(20, 5.5, Kind::App, 0, 0, "", false, 0, LifecycleEvent::FocusGained),
      Event(21, 6, Kind::App, 0, 0, "", false, 0, LifecycleEvent::LowMemory),
  };
  EXPECT_EQ(Describe(script->Events()), Describe(expected));
}

TEST(ScriptedInputTest, EventsAreSortedByTimeKeepingTheOrderOfEqualTimes) {
  const std::string text =
      "2 up\n"
      "1 down 1 1\n"
      "2 press A\n"
      "0.5 key W down\n"
      "1 move 2 2\n"
      "2 press B\n";

  std::string error;
  const std::optional<ScriptedInput> script = ScriptedInput::Parse(text, "order.txt", error);

  ASSERT_TRUE(script.has_value()) << error;
  std::vector<int> lines;
  for (const ScriptedInputEvent& event : script->Events()) lines.push_back(event.line);
  EXPECT_EQ(lines, (std::vector<int>{4, 2, 5, 1, 3, 6}));
}

TEST(ScriptedInputTest, TakeDueHandsOutEachEventOnceWhenItsTimeHasCome) {
  std::string error;
  std::optional<ScriptedInput> script = ScriptedInput::Parse("0 down 1 1\n0.5 move 2 2\n1 up\n", "due.txt", error);
  ASSERT_TRUE(script.has_value()) << error;

  struct Step {
    double now;
    std::vector<int> expectedLines;
  };
  const Step steps[] = {{0.0, {1}}, {0.0, {}}, {0.49, {}}, {1.0, {2, 3}}, {5.0, {}}};
  for (const Step& step : steps) {
    SCOPED_TRACE("now = " + std::to_string(step.now));
    std::vector<int> lines;
    script->TakeDue(step.now, [&lines](const ScriptedInputEvent& event) { lines.push_back(event.line); });
    EXPECT_EQ(lines, step.expectedLines);
  }
}

TEST(ScriptedInputTest, ABadLineIsReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* expectedError;
  };
  // A word must be a number to its last character, which rules out 7y and 1.5s, and it must be
  // finite, which rules out nan and inf. Event words are case-sensitive. An escape byte is quoted
  // as visible text, so a message cannot send control codes to a terminal. A # is a comment only
  // at the start of a line; after an event it is an unexpected word.
  const Case cases[] = {
      {"0 down 1 1\n0 up\n1 jump",
       "input.txt:3: unknown event 'jump' (expected down, move, up, key, axis, press, finger or app)"},
      {"0 UP", "input.txt:1: unknown event 'UP' (expected down, move, up, key, axis, press, finger or app)"},
      {"0 \x1b[2Jjump",
       "input.txt:1: unknown event '\\x1b[2Jjump' (expected down, move, up, key, axis, press, finger or app)"},
      {"0", "input.txt:1: no event after the time (expected down, move, up, key, axis, press, finger or app)"},
      {"# fine\n0 down 5", "input.txt:2: 'down' needs X and Y"},
      {"0 down", "input.txt:1: 'down' needs X and Y"},
      {"0 move 5", "input.txt:1: 'move' needs X and Y"},
      {"0 down abc 5", "input.txt:1: X 'abc' is not a number"},
      {"0 move 5 7y", "input.txt:1: Y '7y' is not a number"},
      {"0 move 5 inf", "input.txt:1: Y 'inf' is not a number"},
      {"\n\n\nabc up", "input.txt:4: time 'abc' is not a number"},
      {"1.5s up", "input.txt:1: time '1.5s' is not a number"},
      {"nan up", "input.txt:1: time 'nan' is not a number"},
      {"-1 up", "input.txt:1: time '-1' is negative"},
      {"\n\n\n\n0 key Space held", "input.txt:5: key state must be down or up, got 'held'"},
      {"0 key Space", "input.txt:1: 'key' needs a key name and down or up"},
      {"0 key", "input.txt:1: 'key' needs a key name and down or up"},
      {"0 press", "input.txt:1: 'press' needs an object name"},
      {"0 press   \t", "input.txt:1: 'press' needs an object name"},
      {"0 up now", "input.txt:1: unexpected 'now' after the 'up' event"},
      {"0 down 1 2 3", "input.txt:1: unexpected '3' after the 'down' event"},
      {"0 key Space down # hold", "input.txt:1: unexpected '#' after the 'key' event"},
      {"0 axis", "input.txt:1: 'axis' needs an axis name and a value"},
      {"0 axis Horizontal", "input.txt:1: 'axis' needs an axis name and a value"},
      {"0 axis Throttle 1", "input.txt:1: unknown axis 'Throttle' (the axes are Horizontal and Vertical)"},
      {"0 axis Horizontal left", "input.txt:1: axis value 'left' is not a number"},
      {"0 axis Horizontal 1.5", "input.txt:1: axis value '1.5' is not between -1 and 1"},
      {"0 axis Horizontal -2", "input.txt:1: axis value '-2' is not between -1 and 1"},
      {"0 axis Horizontal 1 0", "input.txt:1: unexpected '0' after the 'axis' event"},
      {"0 finger", "input.txt:1: 'finger' needs an id and down, move or up"},
      {"0 finger 1", "input.txt:1: 'finger' needs an id and down, move or up"},
      {"0 finger one down 1 2", "input.txt:1: finger id 'one' is not a whole number from 0"},
      {"0 finger -1 down 1 2", "input.txt:1: finger id '-1' is not a whole number from 0"},
      {"0 finger 1.5 up", "input.txt:1: finger id '1.5' is not a whole number from 0"},
      {"0 finger 1 lift", "input.txt:1: finger phase must be down, move or up, got 'lift'"},
      {"0 finger 1 down 5", "input.txt:1: 'finger down' needs X and Y"},
      {"0 finger 1 move x 5", "input.txt:1: X 'x' is not a number"},
      {"0 finger 1 up 5", "input.txt:1: unexpected '5' after the 'finger' event"},
      {"0 app",
       "input.txt:1: unknown app event '' (expected background, foreground, focus-lost, focus-gained or "
       "low-memory)"},
      {"0 app sleep",
       "input.txt:1: unknown app event 'sleep' (expected background, foreground, focus-lost, "
       "focus-gained or low-memory)"},
      {"0 app background now", "input.txt:1: unexpected 'now' after the 'app' event"},
  };
  for (const Case& bad : cases) {
    SCOPED_TRACE(std::string("script: ") + bad.text);
    std::string error;
    const std::optional<ScriptedInput> script = ScriptedInput::Parse(bad.text, "input.txt", error);
    // One bad line refuses the entire script: the first case has two good events before the bad
    // one and still yields none.
    EXPECT_FALSE(script.has_value());
    EXPECT_EQ(error, bad.expectedError);
  }
}

TEST(ScriptedInputTest, AHugeWordIsCutInTheError) {
  std::string error;
  EXPECT_FALSE(ScriptedInput::Parse("0 " + std::string(1'000'000, 'x'), "input.txt", error).has_value());
  // Quoting the word whole would make the message a million bytes long, so only its beginning is
  // kept, followed by its full size.
  EXPECT_LT(error.size(), 400u);
  // The failure output is cut as well, in case the message was not.
  EXPECT_NE(error.find("xxx...' (1000000 bytes)"), std::string::npos) << error.substr(0, 400);
}

// The script feeds the same Input the devices do: the axis line moves the stick, dead zone and
// all, and keys steer as the keyboard would.
TEST(ScriptedInputTest, ReplayedEventsDriveThePointerKeysAndBothAxes) {
  std::string error;
  std::optional<ScriptedInput> script = ScriptedInput::Parse(
      "0 axis Horizontal 0.6\n"
      "0 axis Vertical -0.6\n"
      "1 axis Horizontal 0.1\n"
      "1 axis Vertical 0\n"
      "2 key Left down\n"
      "3 down 100 50\n"
      "4 move 120 60\n"
      "5 up\n"
      "5 press Pause Button\n",
      "drive.txt", error);
  ASSERT_TRUE(script.has_value()) << error;

  struct Step {
    double now;
    float horizontal;
    float vertical;
    bool pointerHeld;
    Vector3 pointer;
  };
  // An axis value of 0.6 reads back as 0.5, which is what a dead zone of 0.2 with the rest
  // stretched to the full range gives: (0.6 - 0.2) / (1 - 0.2). The value 0.1 reads as 0. From 2 s
  // on the Left key, never released, holds the horizontal axis at -1. The pointer keeps its last
  // position after it lifts.
  const Step steps[] = {
      {0, 0.5f, -0.5f, false, {}},    {1, 0, 0, false, {}},           {2, -1, 0, false, {}},
      {3, -1, 0, true, {100, 50, 0}}, {4, -1, 0, true, {120, 60, 0}}, {5, -1, 0, false, {120, 60, 0}},
  };
  // One Input goes through all the steps, so each row describes the state built up so far and not
  // just the latest event.
  Input input;
  std::vector<std::string> presses;
  for (const Step& step : steps) {
    SCOPED_TRACE("at " + std::to_string(step.now) + " s");
    script->TakeDue(step.now, [&](const ScriptedInputEvent& event) {
      // The up and the press are both due at 5 s; the up is taken by the Input, and only the press
      // leaves its name here.
      if (!ScriptedInput::ApplyToInput(event, input)) presses.push_back(event.name);
    });
    // The axes are computed and may be off by rounding, while the pointer's whole-number positions
    // are compared exactly.
    EXPECT_NEAR(input.GetAxis("Horizontal"), step.horizontal, 1e-6);
    EXPECT_NEAR(input.GetAxis("Vertical"), step.vertical, 1e-6);
    EXPECT_EQ(input.IsPointerHeld(), step.pointerHeld);
    EXPECT_EQ(input.PointerPosition(), step.pointer);
  }
  EXPECT_EQ(presses, std::vector<std::string>{"Pause Button"}) << "presses are for the world to deliver";
}

// Each finger is a touch of its own; the first one down is also the pointer, until it lifts, and
// a finger put down while another holds the pointer never takes it.
TEST(ScriptedInputTest, FingersAreTouchesAndTheFirstDownIsThePointer) {
  std::string error;
  std::optional<ScriptedInput> script = ScriptedInput::Parse(
      "1 finger 4 down 100 50\n"
      "2 finger 9 down 1500 60\n"
      "3 finger 9 move 1400 70\n"
      "4 finger 4 up\n"
      "5 finger 2 down 300 80\n"
      "6 finger 9 up\n"
      "6 finger 2 up\n",
      "fingers.txt", error);
  ASSERT_TRUE(script.has_value()) << error;
  struct Step {
    double now;
    int touches;
    bool pointerHeld;
    Vector3 pointer;
  };
  // At 4 s finger 4 lifts: one touch is left, but the pointer is released and stays at 100, 50,
  // because finger 9 does not inherit it. At 5 s the pointer is free, so finger 2 takes it
  // although finger 9 has been down for longer. At 6 s both lift, and only finger 2's lift
  // concerns the pointer.
  const Step steps[] = {
      {1, 1, true, {100, 50, 0}},  {2, 2, true, {100, 50, 0}}, {3, 2, true, {100, 50, 0}},
      {4, 1, false, {100, 50, 0}}, {5, 2, true, {300, 80, 0}}, {6, 0, false, {300, 80, 0}},
  };
  Input input;
  for (const Step& step : steps) {
    SCOPED_TRACE("at " + std::to_string(step.now) + " s");
    script->TakeDue(step.now,
                    [&](const ScriptedInputEvent& event) { EXPECT_TRUE(ScriptedInput::ApplyToInput(event, input)); });
    EXPECT_EQ(input.TouchCount(), step.touches);
    EXPECT_EQ(input.IsPointerHeld(), step.pointerHeld);
    EXPECT_EQ(input.PointerPosition(), step.pointer);
  }
  // Three fingers came down but only two pressed the pointer: finger 4 at 1 s and finger 2 at 5 s.
  EXPECT_EQ(input.PointerPressCount(), 2u);
}

}  // namespace
}  // namespace ravelmoor
