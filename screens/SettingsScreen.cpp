/*
 * Applies the player's resolution and shadow choices to the renderer and keeps the buttons in
 * step. The GFX asset holds the choice: resolution 0 is low, 1 half and 2 full, while shadows is 1
 * for on and 0 for off. A press writes the asset and the render settings and then refreshes the
 * buttons, so that the active choice's button is the unusable one. Without the asset these steps
 * return early.
 */
#include "screens/SettingsScreen.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "screens/GFX.h"

namespace ravelmoor {
namespace {

// An unset button is skipped, so a screen may leave some of them out.
void SetUsable(const Ref<Button>& button, bool usable) {
  if (Button* control = button.Get()) control->interactable = usable;
}

}  // namespace

// Shadows are read from the renderer into the asset, whereas the resolution goes the other way,
// from the asset to the renderer.
void SettingsScreen::Start() {
  SetUpShadowsButtons();
  SettingResolutionOnStart();
  ResolutionButtonsInteraction();
}

GFX* SettingsScreen::Choices() {
  if (!gfxFile) {
    GetLog().WarningOnce("SettingsScreen.gfxFile",
                         "SettingsScreen on " + Object().Path() + ": gfxFile is not set; the settings change nothing");
  }
  return gfxFile;
}

void SettingsScreen::ApplyResolution(int code) {
  GFX* settings = Choices();
  if (!settings) return;
  // Stored first: the asset's own ApplyResolution gets only the render settings, and the button
  // refresh reads the code too.
  settings->resolution = code;
  settings->ApplyResolution(GetEngine().GetRender().Settings());
  ResolutionButtonsInteraction();
}

void SettingsScreen::FullResolution() { ApplyResolution(2); }

void SettingsScreen::HalfResolution() { ApplyResolution(1); }

void SettingsScreen::LowResolution() { ApplyResolution(0); }

void SettingsScreen::ShadowsOn() {
  GFX* settings = Choices();
  if (!settings) return;
  // The quality must be set before SetUpShadowsButtons, which reads it back and would otherwise
  // return shadows to the old value.
  GetEngine().GetRender().Settings().SetShadowQuality(ShadowQuality::All);
  settings->shadows = 1;
  SetUpShadowsButtons();
}

void SettingsScreen::ShadowOff() {
  GFX* settings = Choices();
  if (!settings) return;
  GetEngine().GetRender().Settings().SetShadowQuality(ShadowQuality::Disable);
  settings->shadows = 0;
  SetUpShadowsButtons();
}

void SettingsScreen::SettingResolutionOnStart() {
  const GFX* settings = Choices();
  if (!settings) return;
  switch (settings->resolution) {
    case 0:
      LowResolution();
      break;
    case 1:
      HalfResolution();
      break;
    case 2:
      FullResolution();
      break;
    default:
      break;
  }
}

void SettingsScreen::ResolutionButtonsInteraction() {
  const GFX* settings = Choices();
  if (!settings) return;
  const int code = settings->resolution;
  // Without this a code such as 5 would differ from 0, 1 and 2 alike and make all three buttons
  // usable.
  if (code < 0 || code > 2) return;
  SetUsable(highRes, code != 2);
  SetUsable(medRes, code != 1);
  SetUsable(lowRes, code != 0);
}

void SettingsScreen::SetUpShadowsButtons() {
  GFX* settings = Choices();
  if (!settings) return;
  const ShadowQuality quality = GetEngine().GetRender().Settings().GetShadowQuality();
  // The renderer's state wins over the asset; a quality other than these two leaves the stored
  // value to decide.
  if (quality == ShadowQuality::All) settings->shadows = 1;
  if (quality == ShadowQuality::Disable) settings->shadows = 0;
  if (settings->shadows == 0) {
    SetUsable(shadowOnButton, true);
    SetUsable(shadowOffButton, false);
  } else if (settings->shadows == 1) {
    SetUsable(shadowOnButton, false);
    SetUsable(shadowOffButton, true);
  }
}

void SettingsScreen::Describe(TypeBuilder<SettingsScreen>& type) {
  type.Field("gfxFile", &SettingsScreen::gfxFile)
      .Field("shadowOnButton", &SettingsScreen::shadowOnButton)
      .Field("shadowOffButton", &SettingsScreen::shadowOffButton)
      .Field("lowRes", &SettingsScreen::lowRes)
      .Field("medRes", &SettingsScreen::medRes)
      .Field("highRes", &SettingsScreen::highRes);
  type.Method("FullResolution", &SettingsScreen::FullResolution)
      .Method("HalfResolution", &SettingsScreen::HalfResolution)
      .Method("LowResolution", &SettingsScreen::LowResolution)
      .Method("ShadowsOn", &SettingsScreen::ShadowsOn)
      .Method("ShadowOff", &SettingsScreen::ShadowOff)
      .Method("Show", &SettingsScreen::Show)
      .Method("Hide", &SettingsScreen::Hide);
}

}  // namespace ravelmoor
