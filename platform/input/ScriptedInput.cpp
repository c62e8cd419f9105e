/*
 * Reads a text script of timed input events and plays it into the engine. Parse checks each line
 * through ParseLine and sorts the events by time; DeliverDue then passes those that are due to
 * Deliver. Deliver offers an event to ApplyToInput first and handles a press by name itself,
 * through the interface and then the world. Mistakes in the text stop the parse, while a press
 * that finds no target is logged during play.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "platform/DecimalText.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/GameClock.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

namespace {

constexpr std::string_view kExpectedEvents = "(expected down, move, up, key, axis, press, finger or app)";

// The newline is absent because Parse splits on it. The carriage return is here so that lines
// ending in \r\n lose it in Trimmed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the same characters, so it is valid only as long as they are. Text
// that is all blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Takes the next word off the front of `rest`; empty when none is left.
std::string_view TakeWord(std::string_view& rest) {
  // Trimming first means a `rest` of blanks yields an empty word, which is how callers notice that
  // something is missing.
  rest = Trimmed(rest);
  std::size_t length = 0;
  while (length < rest.size() && !IsBlank(rest[length])) ++length;
  const std::string_view word = rest.substr(0, length);
  rest.remove_prefix(length);
  return word;
}

std::string Quoted(std::string_view word) { return QuotedText(word, '\''); }

// Fills `event` from one line that is neither blank nor a comment; returns what is wrong, if
// anything.
std::string ParseLine(std::string_view line, ScriptedInputEvent& event) {
  // `line` stays whole while `rest` shrinks word by word, so the order of the TakeWord calls below
  // is the order of the words in the script.
  std::string_view rest = line;
  const std::string_view timeWord = TakeWord(rest);
  if (!ParseDecimal(timeWord, event.time)) return "time " + Quoted(timeWord) + " is not a number";
  if (event.time < 0) return "time " + Quoted(timeWord) + " is negative";

  const std::string_view kind = TakeWord(rest);
  if (kind.empty()) return "no event after the time " + std::string(kExpectedEvents);

  if (kind == "down" || kind == "move") {
    event.kind = kind == "down" ? ScriptedInputEvent::Kind::PointerDown : ScriptedInputEvent::Kind::PointerMove;
    const std::string_view xWord = TakeWord(rest);
    const std::string_view yWord = TakeWord(rest);
    // Words are taken from the left, so an empty Y also covers a missing X. The key, axis and
    // finger branches test their last word for the same reason.
    if (yWord.empty()) return Quoted(kind) + " needs X and Y";
    if (!ParseDecimal(xWord, event.x)) return "X " + Quoted(xWord) + " is not a number";
    if (!ParseDecimal(yWord, event.y)) return "Y " + Quoted(yWord) + " is not a number";
  } else if (kind == "up") {
    event.kind = ScriptedInputEvent::Kind::PointerUp;
  } else if (kind == "key") {
    event.kind = ScriptedInputEvent::Kind::Key;
    const std::string_view name = TakeWord(rest);
    const std::string_view state = TakeWord(rest);
    if (state.empty()) return "'key' needs a key name and down or up";
    if (state != "down" && state != "up") {
      return "key state must be down or up, got " + Quoted(state);
    }
    event.name = name;
    event.keyDown = state == "down";
  } else if (kind == "axis") {
    event.kind = ScriptedInputEvent::Kind::Axis;
    const std::string_view name = TakeWord(rest);
    const std::string_view valueWord = TakeWord(rest);
    if (valueWord.empty()) return "'axis' needs an axis name and a value";
    if (name != "Horizontal" && name != "Vertical") {
      return "unknown axis " + Quoted(name) + " (the axes are Horizontal and Vertical)";
    }
    if (!ParseDecimal(valueWord, event.x)) return "axis value " + Quoted(valueWord) + " is not a number";
    // The setters would clamp a larger value silently; here it is reported. The value is the
    // stick's raw deflection, so GetAxis still applies the dead zone and 0.1 reads as 0.
    if (event.x < -1 || event.x > 1) return "axis value " + Quoted(valueWord) + " is not between -1 and 1";
    event.name = name;
  } else if (kind == "press") {
    event.kind = ScriptedInputEvent::Kind::Press;
    // Object names may hold spaces, so the name is all that follows.
    const std::string_view objectName = Trimmed(rest);
    if (objectName.empty()) return "'press' needs an object name";
    event.name = objectName;
    // The name used up the line; without this the check for extra words at the end would refuse
    // every press.
    rest = {};
  } else if (kind == "finger") {
    const std::string_view idWord = TakeWord(rest);
    const std::string_view phase = TakeWord(rest);
    if (phase.empty()) return "'finger' needs an id and down, move or up";
    const std::from_chars_result id = std::from_chars(idWord.data(), idWord.data() + idWord.size(), event.finger);
    // The number has to fill the whole word: for "3x" from_chars reads 3 and succeeds, but stops
    // at the x. A minus sign parses, so negative ids need their own test.
    if (id.ec != std::errc() || id.ptr != idWord.data() + idWord.size() || event.finger < 0) {
      return "finger id " + Quoted(idWord) + " is not a whole number from 0";
    }
    if (phase == "up") {
      event.kind = ScriptedInputEvent::Kind::FingerUp;
    } else if (phase == "down" || phase == "move") {
      event.kind = phase == "down" ? ScriptedInputEvent::Kind::FingerDown : ScriptedInputEvent::Kind::FingerMove;
      const std::string_view xWord = TakeWord(rest);
      const std::string_view yWord = TakeWord(rest);
      if (yWord.empty()) return "'finger " + std::string(phase) + "' needs X and Y";
      if (!ParseDecimal(xWord, event.x)) return "X " + Quoted(xWord) + " is not a number";
      if (!ParseDecimal(yWord, event.y)) return "Y " + Quoted(yWord) + " is not a number";
    } else {
      return "finger phase must be down, move or up, got " + Quoted(phase);
    }
  } else if (kind == "app") {
    event.kind = ScriptedInputEvent::Kind::App;
    const std::string_view name = TakeWord(rest);
    const std::optional<LifecycleEvent> app = LifecycleEventNamed(name);
    if (!app) {
      return "unknown app event " + Quoted(name) +
             " (expected background, foreground, focus-lost, focus-gained or low-memory)";
    }
    event.app = *app;
  } else {
    return "unknown event " + Quoted(kind) + " " + std::string(kExpectedEvents);
  }

  // Whatever a branch left over is an error, so "2 up now" is refused because of 'now' instead of
  // being half obeyed.
  const std::string_view extra = TakeWord(rest);
  if (!extra.empty()) {
    return "unexpected " + Quoted(extra) + " after the " + Quoted(kind) + " event";
  }
  // An empty string means the line was good.
  return {};
}

}  // namespace

// Returns whether the event was one that Input alone can carry out. A press needs the interface or
// the world, and an app event concerns no input state, so both give false and are left to the
// caller.
bool ScriptedInput::ApplyToInput(const ScriptedInputEvent& event, Input& input) {
  switch (event.kind) {
    case ScriptedInputEvent::Kind::PointerDown:
      input.PointerDown(event.x, event.y);
      return true;
    case ScriptedInputEvent::Kind::PointerMove:
      input.PointerMove(event.x, event.y);
      return true;
    case ScriptedInputEvent::Kind::PointerUp:
      input.PointerUp();
      return true;
    case ScriptedInputEvent::Kind::Key:
      input.SetKey(event.name, event.keyDown);
      return true;
    case ScriptedInputEvent::Kind::Axis:
      // ParseLine accepts two axis names, so in a parsed script the other one is Horizontal.
      if (event.name == "Vertical") {
        input.SetStickY(event.x);
      } else {
        input.SetStickX(event.x);
      }
      return true;
    case ScriptedInputEvent::Kind::FingerDown:
      input.FingerDown(event.finger, event.x, event.y);
      return true;
    case ScriptedInputEvent::Kind::FingerMove:
      input.FingerMove(event.finger, event.x, event.y);
      return true;
    case ScriptedInputEvent::Kind::FingerUp:
      input.FingerUp(event.finger);
      return true;
    case ScriptedInputEvent::Kind::Press:
    case ScriptedInputEvent::Kind::App:
      return false;
  }
  return false;
}

void ScriptedInput::DeliverDue(Engine& engine) {
  // Added frame times can end just short of a round number: ten times 0.1 in doubles makes
  // 0.9999999999999999. The slack lets an event at 1 go out in that frame instead of the next.
  TakeDue(engine.GetClock().UnscaledTime() + 1e-9,
          [&engine](const ScriptedInputEvent& event) { Deliver(event, engine); });
}

void ScriptedInput::Deliver(const ScriptedInputEvent& event, Engine& engine) {
  // App events are dropped here without a message. Past this line the event is a press, and its
  // name is that of a button or an object.
  if (ApplyToInput(event, engine.GetInput()) || event.kind == ScriptedInputEvent::Kind::App) return;
  const std::string where = "input line " + std::to_string(event.line) + ": ";
  // Buttons come before scene objects of the same name. One that is found but cannot be pressed
  // ends the matter with an error; only when there is no such button is the world searched.
  switch (engine.GetUi().PressButton(event.name)) {
    case UiSystem::PressResult::Pressed:
      return;
    case UiSystem::PressResult::NotInteractable:
      engine.GetLog().Error(where + "the button \"" + event.name + "\" is not interactable; nothing pressed");
      return;
    case UiSystem::PressResult::Covered:
      engine.GetLog().Error(where + "the button \"" + event.name +
                            "\" is covered by another element at its centre; nothing pressed");
      return;
    case UiSystem::PressResult::NoButton:
      break;
  }
  if (GameObject* target = engine.GetWorld().FindActiveByName(event.name)) {
    // The tap goes straight to the object, with no ray and no press and release, so it arrives
    // even where a pointer could not reach the object.
    engine.GetWorld().NotifyTap(*target);
  } else {
    engine.GetLog().Error(where + "no shown button or active object named " + QuotedText(event.name) + " to press");
  }
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view fileName,
                                                  std::string& error) {
  ScriptedInput script;
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank lines and comments are skipped, so messages give the line's number in
    // the file.
    ++lineNumber;
    const std::size_t lineEnd = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, lineEnd));
    // A last line without a newline takes all the remaining text, which ends the loop.
    text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
    if (line.empty() || line.front() == '#') continue;

    ScriptedInputEvent event;
    // Kept with the event because sorting loses the file's order, and Deliver names the line when
    // a press fails.
    event.line = lineNumber;
    const std::string problem = ParseLine(line, event);
    if (!problem.empty()) {
      error = PrintableText(fileName) + ":" + std::to_string(lineNumber) + ": " + problem;
      // The first bad line rejects the whole script, so no part of it is played.
      return std::nullopt;
    }
    script.events_.push_back(std::move(event));
  }
  // The sort has to be stable: a down and an up written for the same time must stay in the order
  // of their lines, or the release would come before its press and be ignored.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.time < b.time; });
  return script;
}

}  // namespace ravelmoor
