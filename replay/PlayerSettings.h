#pragma once

#include <array>
#include <optional>

#include "platform/render/RenderSettings.h"

namespace ravelmoor {

class Engine;

// The player's own settings while a replay plays: the volumes, the graphics choices and the
// preferences (held in memory, so nothing reaches their file). The recorded run's taps on its
// settings screen change them as they did when it ran; PutBack makes them the player's again.
class PlayerSettings {
 public:
  static PlayerSettings Capture(Engine& engine);
  void PutBack(Engine& engine) const;

 private:
  struct Graphics {
    int shadows = 1;
    int resolution = 2;
  };

  std::array<float, 3> volumes_{};  // by kAudioChannels
  ShadowQuality shadowQuality_ = ShadowQuality::All;
  float shadowDistance_ = 0;
  std::optional<ScreenResolution> resolution_;
  std::optional<Graphics> graphics_;  // the game state's settings asset, if it has one
};

}  // namespace ravelmoor
