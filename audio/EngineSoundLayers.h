#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Two recordings of one engine, low and high in its range, crossfaded by how fast the car goes.
// The vehicle drives `idle`'s pitch from its speed as it always has; this reads that pitch back,
// hands the `high` layer the same engine speed (its recording runs faster, so it plays at
// `highPitchRatio` of the idle's pitch) and shares the volume between them at equal power.
class EngineSoundLayers : public Component {
 public:
  Ref<AudioSource> idle;
  Ref<AudioSource> high;
  float minPitch = 1;  // the idle's pitch at rest and at full speed, as the vehicle sets it
  float maxPitch = 5;
  float crossoverStart = 0.15f;  // fractions of the speed range over which the high layer takes over
  float crossoverEnd = 0.55f;
  float highPitchRatio = 0.3f;  // the idle recording's firing rate over the high one's

  void Awake() override;
  void Update() override;

  // The high layer's share, 0 at rest to 1, for an idle pitch.
  float HighShare(float idlePitch) const;

  static void Describe(TypeBuilder<EngineSoundLayers>& type);

 private:
  float volume_ = 1;  // both layers together, from the idle's volume as the template sets it
};

}  // namespace ravelmoor
