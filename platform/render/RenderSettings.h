#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

class Log;
class Preferences;

// No shadows, hard-edged shadows only, or every kind (soft, filtered edges where a light asks).
enum class ShadowQuality { Disable, HardOnly, All };

template <>
struct EnumNames<ShadowQuality> {
  static constexpr std::array<std::string_view, 3> names{"Disable", "HardOnly", "All"};
};

struct ScreenResolution {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
  constexpr bool operator==(const ScreenResolution&) const = default;
};

// The graphics choices the settings screen and the cameras drive. The renderer reads them every
// frame. The resolution is the size of the frame the game renders (see FrameFit), which the app
// also makes Input's screen size; a build that owns its screen outright may instead take each
// new request (TakeResolutionRequest) to the display.
class RenderSettings {
 public:
  explicit RenderSettings(Log& log) : log_(log) {}

  ShadowQuality GetShadowQuality() const { return shadowQuality_; }
  void SetShadowQuality(ShadowQuality quality) { shadowQuality_ = quality; }
  // World units from the camera within which shadows are drawn; 90 for the third-person
  // camera, 500 for the isometric one.
  float ShadowDistance() const { return shadowDistance_; }
  void SetShadowDistance(float distance);

  // The frame's size in pixels; fullScreen is for a build that sets the display itself. Sizes
  // under 1 pixel are refused.
  void SetResolution(int width, int height, bool fullScreen);
  // The last resolution set, if any.
  std::optional<ScreenResolution> Resolution() const { return resolution_; }
  // The resolution set since the last call, once.
  std::optional<ScreenResolution> TakeResolutionRequest();
  // Makes `resolution`, as Resolution() gave it, the last one set again: none means the window's
  // own size once more.
  void PutBackResolution(std::optional<ScreenResolution> resolution);

  // The most frames a second a window draws in a run: 60, or 30 for a longer battery. Other
  // values are refused.
  static constexpr int kFrameRates[] = {30, 60};
  int FrameRateLimit() const { return frameRateLimit_; }
  void SetFrameRateLimit(int framesPerSecond);
  // Kept in the preferences as "frameRate"; preferences without it keep 60.
  void LoadFrameRate(const Preferences& preferences);
  bool SaveFrameRate(Preferences& preferences) const;

 private:
  Log& log_;
  ShadowQuality shadowQuality_ = ShadowQuality::All;
  float shadowDistance_ = 150;
  std::optional<ScreenResolution> resolution_;
  bool resolutionPending_ = false;
  int frameRateLimit_ = 60;
};

}  // namespace ravelmoor
