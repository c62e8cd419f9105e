#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

struct PlayerData;
template <class T>
class TypeBuilder;

// Creates the selected catalogue entry at its own position and rotation, and names the current
// player object, which followers and the police read once at their own start-up.
class PlayerSpawner : public Component {
 public:
  inline static SingletonSlot<PlayerSpawner> instance;

  Ref<GameObject> player;
  PlayerData* playerData = nullptr;

  void Awake() override;
  void SpawnPlayer();
  void UpdatePlayer(GameObject* upDatedPlayer) { player = upDatedPlayer; }

  static void Describe(TypeBuilder<PlayerSpawner>& type);
};

}  // namespace ravelmoor
