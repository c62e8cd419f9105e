/*
 * Turns engine callbacks into text lines in one process-wide list, so the order of calls across
 * several objects can be read from a single place. Lines stay there until a caller clears them.
 * Two of the hooks can also switch their own object or component off midway, and the routines
 * write lines on both sides of their waits.
 */
#include "tests/support/Recorder.h"

#include "platform/core/World.h"
#include "platform/time/GameClock.h"

namespace ravelmoor::testing {

std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

void Recorder::Awake() {
  // Noted before the deactivation, so this line precedes whatever that call triggers.
  Note("Awake");
  if (deactivateSelfOnAwake) Object().SetActive(false);
}

void Recorder::OnEnable() {
  Note("OnEnable");
  if (disableSelfOnEnable) SetEnabled(false);
}

void Recorder::Update() {
  ++updates;
  lastUpdateDelta = GetClock().DeltaTime();
  Note("Update");
}

void Recorder::FixedUpdate() {
  ++fixedUpdates;
  lastFixedUpdateDelta = GetClock().DeltaTime();
  Note("FixedUpdate");
}

Routine Recorder::Blink() {
  Note("Blink.begin");
  co_await WaitSeconds{0.5};
  Note("Blink.end");
}

// With steps = 3 it notes 3, 2, 1, waiting after each, then done after three intervals. Zero or
// negative steps note done at once.
Routine Recorder::Countdown(int steps, double interval) {
  for (int i = steps; i > 0; --i) {
    Note("Countdown." + std::to_string(i));
    co_await WaitSeconds{interval};
  }
  Note("Countdown.done");
}

void Recorder::Describe(TypeBuilder<Recorder>& type) {
  type.Field("label", &Recorder::label);
  type.Field("disableSelfOnEnable", &Recorder::disableSelfOnEnable);
  type.Field("deactivateSelfOnAwake", &Recorder::deactivateSelfOnAwake);
  type.Method("Ping", &Recorder::Ping);
  type.Method("Say", &Recorder::Say);
  type.Routine("Blink", &Recorder::Blink);
}

void Everything::Describe(TypeBuilder<Everything>& type) {
  type.Field("flag", &Everything::flag);
  type.Field("count", &Everything::count);
  type.Field("speed", &Everything::speed);
  type.Field("money", &Everything::money);
  type.Field("title", &Everything::title);
  type.Field("offset", &Everything::offset);
  type.Field("tint", &Everything::tint);
  type.Field("mood", &Everything::mood);
  type.Field("mask", &Everything::mask);
  type.Field("curve", &Everything::curve);
  type.Field("target", &Everything::target);
  type.Field("recorder", &Everything::recorder);
  type.Field("spawn", &Everything::spawn);
  type.Field("tuning", &Everything::tuning);
  type.Field("route", &Everything::route);
  type.Field("wheels", &Everything::wheels);
}

void Keeper::Awake() {
  // The first keeper holds the slot. A later one destroys its whole object and returns early, so
  // it is never marked to outlive a load.
  if (!instance.RegisterIfVacant(*this)) {
    GetWorld().Destroy(Object());
    return;
  }
  if (survivesLoads) GetWorld().DontDestroyOnLoad(Object());
}

}  // namespace ravelmoor::testing
