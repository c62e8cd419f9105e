#pragma once

#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Where the game is heard from: the enabled listener's object, its position and facing, read
// at the end of every frame. Code places it (a listener that follows the player); the cameras'
// listeners are disabled. With several enabled, the first enabled is used and a warning logged.
class AudioListener : public Component {
 public:
  static void Describe(TypeBuilder<AudioListener>& type);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ravelmoor
