/*
 * Turns the stored graphics codes into calls on the render settings, leaving the settings
 * untouched for an unknown code.
 */
#include "screens/GFX.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

std::optional<ScreenResolution> GFX::Frame(int code) {
  switch (code) {
    case 2:
      // The three frames share one shape, 82 to 37; the smaller two have 0.75 and 0.5 of this
      // one's width and height. A new frame must keep that ratio.
      return ScreenResolution{1640, 740, true};
    case 1:
      return ScreenResolution{1230, 555, true};
    case 0:
      return ScreenResolution{820, 370, true};
    default:
      return std::nullopt;
  }
}

void GFX::ApplyResolution(RenderSettings& settings) const {
  if (const std::optional<ScreenResolution> frame = Frame(resolution)) {
    settings.SetResolution(frame->width, frame->height, frame->fullScreen);
  }
}

void GFX::ApplyShadows(RenderSettings& settings) const {
  if (shadows == 0) settings.SetShadowQuality(ShadowQuality::Disable);
  if (shadows == 1) settings.SetShadowQuality(ShadowQuality::All);
}

void GFX::Describe(TypeBuilder<GFX>& type) {
  type.Field("shadows", &GFX::shadows).Field("resolution", &GFX::resolution);
}

}  // namespace ravelmoor
