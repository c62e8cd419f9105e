#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class ParticleEmitter;
template <class T>
class TypeBuilder;

// Gives an effect object a short life: each activation restarts its particles, plays the blast
// (except on the very first, silent activation while its pool fills) and switches the object off
// after destroyTime. Nothing is destroyed: a pooled explosion is free again.
class DestroyOverTime : public Component {
 public:
  float destroyTime = 0;  // seconds of life after each activation; about 2 for an explosion

  void OnEnable() override;
  void OnDisable() override { CancelInvoke("DestroyThis"); }

  void DestroyThis();

  static void Describe(TypeBuilder<DestroyOverTime>& type);

 private:
  void PlayBlast();

  Ref<ParticleEmitter> particlesSystem;
  bool firstSpawn = true;
};

}  // namespace ravelmoor
