#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Shows the vehicle the player has selected on a display stand outside a run: of the display
// objects, one per catalogue entry in catalogue order, only the selected entry's stays active.
class SelectedVehicleDisplay : public Component {
 public:
  std::vector<Ref<GameObject>> cars;

  void Start() override;
  // Shows the selected entry's display object again, e.g. after the selection changed.
  void ShowSelected();

  // The list position shown, or -1 when there is nothing to show.
  int Shown() const { return shown_; }

  static void Describe(TypeBuilder<SelectedVehicleDisplay>& type);

 private:
  int shown_ = -1;
};

}  // namespace ravelmoor
