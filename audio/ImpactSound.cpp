/*
 * Turns the jump in a body's velocity at a contact into a strength from 0 to 1, and plays one or
 * two sources shaped by it. FixedUpdate stores the velocity before each step, OnContactBegin
 * measures the change against it, and Hit decides whether and how it sounds.
 */
#include "audio/ImpactSound.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

void ImpactSound::Awake() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) {
    GetLog().WarningOnce("ImpactSound.body",
                         "ImpactSound on " + Object().Path() + ": no Rigidbody on the same object, so no hit is heard");
  }
}

// The velocity before the rigid-body step: the contact arrives after the step has resolved it.
void ImpactSound::FixedUpdate() {
  if (body_) velocityBeforeStep_ = body_->velocity();
}

// The length of the difference also counts a change of direction: going from (10, 0, 0) to (0, 0,
// 10) is a change of about 14.1, although the speed is the same.
void ImpactSound::OnContactBegin(const Contact& /*contact*/) {
  if (!body_) return;
  Hit(StrengthOf((body_->velocity() - velocityBeforeStep_).Length()));
}

// With the default fields a change of 7.75 gives (7.75 - 1.5) / 12.5 = 0.5.
float ImpactSound::StrengthOf(float speedChange) const {
  const float span = std::max(fullSpeedChange - minSpeedChange, 1e-3f);
  return std::clamp((speedChange - minSpeedChange) / span, 0.0f, 1.0f);
}

void ImpactSound::Hit(float strength) {
  if (strength <= 0) return;
  const double now = GetClock().Time();
  // A hit inside the window is dropped even if it is harder, and does not extend the window.
  // Contacts too soft to hear return earlier and never open one.
  if (now - lastHit_ < repeatSeconds) return;
  lastHit_ = now;
  // With heavyFrom at 0.35, a strength of 0.175 plays at 0.25 + 0.75 * 0.5 = 0.625; from heavyFrom
  // upwards the knock is at full volume.
  if (AudioSource* knock = light.Get()) {
    // A harder knock is louder and a little deeper.
    knock->volume = 0.25f + 0.75f * std::min(1.0f, strength / std::max(heavyFrom, 1e-3f));
    knock->pitch = 1.1f - 0.2f * strength;
    knock->Play();
  }
  // The smash joins the knock rather than replacing it, rising from 0.3 at heavyFrom to 1 at full
  // strength.
  if (AudioSource* smash = heavy.Get(); smash && strength >= heavyFrom) {
    smash->volume = 0.3f + 0.7f * (strength - heavyFrom) / std::max(1 - heavyFrom, 1e-3f);
    smash->pitch = 1.05f - 0.1f * strength;
    smash->Play();
  }
}

void ImpactSound::Describe(TypeBuilder<ImpactSound>& type) {
  type.Field("light", &ImpactSound::light)
      .Field("heavy", &ImpactSound::heavy)
      .Field("minSpeedChange", &ImpactSound::minSpeedChange)
      .Field("fullSpeedChange", &ImpactSound::fullSpeedChange)
      .Field("heavyFrom", &ImpactSound::heavyFrom)
      .Field("repeatSeconds", &ImpactSound::repeatSeconds);
}

}  // namespace ravelmoor
