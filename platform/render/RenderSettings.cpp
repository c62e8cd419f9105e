#include "platform/render/RenderSettings.h"

#include <string>

#include "platform/Log.h"

namespace ravelmoor {

void RenderSettings::SetShadowDistance(float distance) {
  if (!(distance >= 0)) {
    log_.Error("RenderSettings: shadow distance " + std::to_string(distance) +
               " ignored; give a distance of 0 or more in world units");
    return;
  }
  shadowDistance_ = distance;
}

void RenderSettings::SetResolution(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) {
    log_.Error("RenderSettings: resolution " + std::to_string(width) + " x " + std::to_string(height) +
               " ignored; give a width and height of at least 1 pixel");
    return;
  }
  resolution_ = ScreenResolution{width, height, fullScreen};
  resolutionPending_ = true;
}

void RenderSettings::PutBackResolution(std::optional<ScreenResolution> resolution) {
  if (resolution == resolution_) return;
  resolution_ = resolution;
  resolutionPending_ = resolution_.has_value();
}

std::optional<ScreenResolution> RenderSettings::TakeResolutionRequest() {
  if (!resolutionPending_) return std::nullopt;
  resolutionPending_ = false;
  return resolution_;
}

}  // namespace ravelmoor
