#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "police/VehicleType.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// On every police vehicle: its first crash into a player-side vehicle, another police vehicle, a
// blast obstacle or a street light blows it up, leaves a wreck of its kind and frees its place in
// the spawner's quota. Crashes near the player that the police caused themselves show a quote
// and count in the lifetime statistics.
class EnemyCollisionCheck : public Component {
 private:
  Ref<GameObject> target;  // the player when this vehicle first started; never renewed

 public:
  VehicleType vehicleType = VehicleType::Car;

  void Start() override;
  // Below the world's floor (off an edge, through the ground) it is lost as in deep water.
  void FixedUpdate() override;
  void OnEnable() override { alreadyBlast = false; }
  void OnContactBegin(const Contact& contact) override;

  void Boom();
  // Runs once per activation, however many contacts arrive.
  void HideThisGO();
  void MotivationQoute();
  // The free wreck of this vehicle's kind, or null.
  GameObject* GetBurnedModel();

  bool AlreadyBlast() const { return alreadyBlast; }

  static constexpr float kWreckHeight = 1;       // above the vehicle's origin
  static constexpr float kMotivationRange = 25;  // world units from the player; 25 itself counts

  static void Describe(TypeBuilder<EnemyCollisionCheck>& type);

 private:
  void Crash(bool countsForThePlayer);

  bool alreadyBlast = false;
};

}  // namespace ravelmoor
