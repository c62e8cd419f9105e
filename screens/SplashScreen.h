#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/audio/AudioSource.h"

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
