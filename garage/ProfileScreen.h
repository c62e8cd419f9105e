#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The player's all-time record: vehicles and places bought out of how many there are, police
// cars and vans destroyed. Filled each time the screen opens; not refreshed while it shows.
class ProfileScreen : public Component {
 public:
  Ref<Text> numberOfVehiclesUnlockedText;
  Ref<Text> numberOfEnvUnlockedText;
  Ref<Text> numberOfPoliceCarDestroyedText;
  Ref<Text> numberOfPoliceVanDestroyedText;

  void OnEnable() override;

  // For the controls that open and close the screen.
  void Show() { Object().SetActive(true); }
  void Hide() { Object().SetActive(false); }

  static void Describe(TypeBuilder<ProfileScreen>& type);
};

}  // namespace ravelmoor
