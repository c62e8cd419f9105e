/*
 * Each frame turns the idle source's pitch into a blend share, then sets both sources' volumes and
 * the high source's pitch and mute from it. The idle pitch is only read here, while the idle
 * volume is read once in Awake and overwritten from then on.
 */
#include "audio/EngineSoundLayers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void EngineSoundLayers::Awake() {
  // The level has to be taken before the first Update writes a faded volume to this source.
  // Without an idle source it stays 1.
  if (AudioSource* low = idle.Get()) volume_ = low->volume;
  if (!idle || !high) {
    GetLog().WarningOnce("EngineSoundLayers.sources",
                         "EngineSoundLayers on " + Object().Path() + ": idle and high must both name an AudioSource");
  }
}

// With the default fields a pitch of 3 is speed 0.5, x is (0.5 - 0.15) / 0.4 = 0.875, and the
// share is about 0.96. The 1e-3 floors prevent a division by zero when two limits are equal.
float EngineSoundLayers::HighShare(float idlePitch) const {
  const float range = std::max(maxPitch - minPitch, 1e-3f);
  const float speed = std::clamp((idlePitch - minPitch) / range, 0.0f, 1.0f);
  const float span = std::max(crossoverEnd - crossoverStart, 1e-3f);
  const float x = std::clamp((speed - crossoverStart) / span, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);  // eased, so neither layer comes in with a step
}

void EngineSoundLayers::Update() {
  AudioSource* low = idle.Get();
  AudioSource* top = high.Get();
  if (!low || !top) return;
  const float share = HighShare(low->pitch);
  // The squares of cosine and sine add up to 1, so the combined power stays level: at share 0.5
  // each layer plays at about 0.71 of volume_.
  const float angle = share * std::numbers::pi_v<float> / 2;
  low->volume = volume_ * std::cos(angle);
  top->volume = volume_ * std::sin(angle);
  top->pitch = low->pitch * highPitchRatio;
  // Muting the idle source therefore silences both layers.
  top->mute = low->mute;
}

void EngineSoundLayers::Describe(TypeBuilder<EngineSoundLayers>& type) {
  type.Field("idle", &EngineSoundLayers::idle)
      .Field("high", &EngineSoundLayers::high)
      .Field("minPitch", &EngineSoundLayers::minPitch)
      .Field("maxPitch", &EngineSoundLayers::maxPitch)
      .Field("crossoverStart", &EngineSoundLayers::crossoverStart)
      .Field("crossoverEnd", &EngineSoundLayers::crossoverEnd)
      .Field("highPitchRatio", &EngineSoundLayers::highPitchRatio);
}

}  // namespace ravelmoor
