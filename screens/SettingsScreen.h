#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
struct GFX;

// The graphics settings: one of three fixed resolutions and shadows on or off. The control of
// the current choice is not usable, so the player sees which one is active. The choice lasts
// until the application ends; it is not saved.
class SettingsScreen : public Component {
 public:
  GFX* gfxFile = nullptr;
  Ref<Button> shadowOnButton;
  Ref<Button> shadowOffButton;
  Ref<Button> lowRes;
  Ref<Button> medRes;
  Ref<Button> highRes;

  void Start() override;

  void FullResolution();
  void HalfResolution();
  void LowResolution();
  void ShadowsOn();
  void ShadowOff();
  void SettingResolutionOnStart();
  void ResolutionButtonsInteraction();
  void SetUpShadowsButtons();
  // For the controls that open and close the screen.
  void Show() { Object().SetActive(true); }
  void Hide() { Object().SetActive(false); }

  static void Describe(TypeBuilder<SettingsScreen>& type);

 private:
  void ApplyResolution(int code);
  // The asset, or null with one warning naming the field.
  GFX* Choices();
};

}  // namespace ravelmoor
