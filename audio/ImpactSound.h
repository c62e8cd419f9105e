#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Rigidbody;

// The sound of a vehicle hitting something, as hard as the hit: the change of the body's
// velocity across the step that brought the contact. A tap is a quiet knock, a crash at speed a
// loud smash; in between the two recordings are mixed.
class ImpactSound : public Component {
 public:
  Ref<AudioSource> light;       // a knock
  Ref<AudioSource> heavy;       // a smash
  float minSpeedChange = 1.5f;  // units a second: softer contacts make no sound
  float fullSpeedChange = 14;   // the hardest hit, at full loudness
  float heavyFrom = 0.35f;      // the strength from which the smash joins in
  float repeatSeconds = 0.12f;  // one hit's many contacts make one sound

  void Awake() override;
  void FixedUpdate() override;
  void OnContactBegin(const Contact& contact) override;

  // 0 for a hit too soft to hear, up to 1 for one at or past fullSpeedChange.
  float StrengthOf(float speedChange) const;
  // Plays the hit of `strength` (0 to 1).
  void Hit(float strength);

  static void Describe(TypeBuilder<ImpactSound>& type);

 private:
  Rigidbody* body_ = nullptr;
  Vector3 velocityBeforeStep_;
  double lastHit_ = -1e9;
};

}  // namespace ravelmoor
