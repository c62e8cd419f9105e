#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/LifecycleEvent.h"

namespace ravelmoor {

class Engine;
class Input;

// One line of an input script: "TIME down X Y", "TIME move X Y", "TIME up",
// "TIME key NAME down|up", "TIME axis Horizontal|Vertical VALUE" (the controller's stick, −1 to 1,
// before its dead zone), "TIME press OBJECTNAME", "TIME finger ID down|move X Y" and
// "TIME finger ID up" (a touch screen's fingers, each by its own whole-number id; the first one
// down is also the pointer) or "TIME app EVENT" (background, foreground, focus-lost,
// focus-gained, low-memory: what the system does to the application). Times are simulated seconds.
struct ScriptedInputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key, Axis, Press, FingerDown, FingerMove, FingerUp, App };
  double time = 0;
  Kind kind = Kind::PointerUp;
  float x = 0, y = 0;  // pointer position; for Axis, x is the value
  std::string name;    // key, axis or object name
  bool keyDown = false;
  std::int64_t finger = 0;
  LifecycleEvent app = LifecycleEvent::Background;
  int line = 0;
};

// A parsed input script, replayed in time order (lines with equal times keep their order).
class ScriptedInput {
 public:
  // Blank lines and lines starting with '#' are skipped. On a bad line, returns nothing and sets
  // `error` to "FILE:LINE: what is wrong".
  static std::optional<ScriptedInput> Parse(std::string_view text, std::string_view fileName, std::string& error);

  // Events due at or before `now` that have not been handed out yet, in order.
  template <class Handler>
  void TakeDue(double now, Handler&& handle) {
    while (next_ < events_.size() && events_[next_].time <= now) handle(events_[next_++]);
  }

  const std::vector<ScriptedInputEvent>& Events() const { return events_; }

  // Hands a pointer, finger, key or axis event to `input` the way the devices would. Returns
  // false for a press, which is for the world to deliver, and for an app event, the app's.
  static bool ApplyToInput(const ScriptedInputEvent& event, Input& input);
  // Every event due by the engine's unscaled time, before its next frame: devices' events to
  // Input; a press to the shown button of that object name through the pointer's click path,
  // or else as a tap on the active scene object of that name. A press that finds neither, or a
  // button that cannot be pressed, logs an error naming the line. App events are the app's to
  // deliver: they pass by here unseen.
  void DeliverDue(Engine& engine);
  static void Deliver(const ScriptedInputEvent& event, Engine& engine);

 private:
  std::vector<ScriptedInputEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace ravelmoor
