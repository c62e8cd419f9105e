/*
 * Passes a frame rate choice to the render settings, stores it in the preferences and redraws the
 * two buttons from what the settings then hold. Start uses the same redraw, so the buttons are
 * right before the first press.
 */
#include "screens/FrameRateSettings.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/host/AppServices.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

namespace ravelmoor {

void FrameRateSettings::Choose(int framesPerSecond) {
  RenderSettings& settings = GetEngine().GetRender().Settings();
  // Applied before saving, so a failed save still leaves the new rate in use.
  settings.SetFrameRateLimit(framesPerSecond);
  if (!settings.SaveFrameRate(GetEngine().GetApp().GetPreferences())) {
    GetLog().WarningOnce("FrameRateSettings.save",
                         "FrameRateSettings: the frame rate is used but could not be kept in the preferences");
  }
  ShowChoice();
}

void FrameRateSettings::ShowChoice() {
  const int chosen = GetEngine().GetRender().Settings().FrameRateLimit();
  // The button of the current rate is locked; a limit that is neither 30 nor 60 leaves both
  // usable.
  if (Button* button = fps30Button.Get()) button->interactable = chosen != 30;
  if (Button* button = fps60Button.Get()) button->interactable = chosen != 60;
}

void FrameRateSettings::Describe(TypeBuilder<FrameRateSettings>& type) {
  type.Field("fps30Button", &FrameRateSettings::fps30Button).Field("fps60Button", &FrameRateSettings::fps60Button);
  type.Method("FrameRate30", &FrameRateSettings::FrameRate30).Method("FrameRate60", &FrameRateSettings::FrameRate60);
}

}  // namespace ravelmoor
