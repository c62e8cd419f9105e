#pragma once

#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

class CarController;
template <class T>
class TypeBuilder;

// On every drivable vehicle, driven or parked: police and other vehicles wear it down one hit at
// a time (a front barrier bursts on the hit that leaves one point), street lights and blast
// obstacles destroy it at once. Destroying the driven vehicle ends the run.
class PlayerCollisionCheck : public Component {
 public:
  TemplateRef destroyedModel;  // the charred shell left behind; a new object each time
  int health = 0;              // hits it can take from police and other vehicles; 2 to 4

  void Start() override;
  // Below the world's floor (off an edge, through the ground) it is lost as in deep water.
  void FixedUpdate() override;
  void OnContactBegin(const Contact& contact) override;

  void Boom();
  // Runs once: one destroyed model, however many destroying contacts arrive.
  void HideThisGO();
  void BarrierBoom(GameObject& objectName);

  bool AlreadyBlast() const { return alreadyBlast; }

  static void Describe(TypeBuilder<PlayerCollisionCheck>& type);

 private:
  void Destroyed();
  void HitByEnemy();

  bool alreadyBlast = false;
  Ref<CarController> carController;
};

}  // namespace ravelmoor
