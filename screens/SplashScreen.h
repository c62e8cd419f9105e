#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The start-up splash: the intro sound, then the main menu 3 s of game time later.
class SplashScreen : public Component {
 public:
  Ref<AudioSource> introSound;

  void Start() override;

  Routine Begin();

  static void Describe(TypeBuilder<SplashScreen>& type);
};

}  // namespace ravelmoor
