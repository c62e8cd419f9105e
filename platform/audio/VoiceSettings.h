#pragma once

#include <array>

#include "platform/audio/MusicTrack.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

// What one playing voice is told about its source, as the audio system passes it to the device.
struct VoiceSettings {
  float volume = 1;  // gain, 0 silent to 1 full, the mixer's channel volume included; 0 when muted
  bool muted = false;
  float pitch = 1;  // playback-rate factor; 1 as recorded, the engine loop runs 1 to 5
  bool loop = false;
  float spatialBlend = 0;  // 0 heard flat from everywhere, 1 placed fully at `position`
  Vector3 position;        // world position of the source's object
  // A layered music track's stems, each 0 to 1, under `volume`; a clip of one sound ignores them.
  std::array<float, MusicTrack::kMaxLayers> layers = {1, 1, 1, 1};

  bool operator==(const VoiceSettings&) const = default;
};

}  // namespace ravelmoor
