#include "vehicles/PlayerSpawner.h"

#include "game/GameManager.h"
#include "garage/PlayerData.h"
#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace ravelmoor {

// Everything that follows the player reads `player` at its own Start, so the vehicle must exist
// before any Start of the scene runs: the spawner does its whole start-up at Awake.
void PlayerSpawner::Awake() {
  instance.RegisterIfVacant(*this);
  const GameManager* game = GameManager::instance.Get();
  playerData = game ? game->playerData : nullptr;
  SpawnPlayer();
}

void PlayerSpawner::SpawnPlayer() {
  if (!playerData) {
    GetLog().WarningOnce("PlayerSpawner.playerData",
                         "PlayerSpawner on " + Object().Path() + ": no vehicle catalogue, so no player is created");
    return;
  }
  const Transform& spawnPoint = GetTransform();
  for (const Players& entry : playerData->players) {
    if (!entry.selected) continue;
    if (GameObject* copy =
            GetWorld().Instantiate(entry.vehicleTemplate, spawnPoint.Position(), spawnPoint.Rotation())) {
      player = copy;
    }
  }
  if (!player) {
    GetLog().WarningOnce("PlayerSpawner.selected", "PlayerSpawner on " + Object().Path() +
                                                       ": no catalogue entry is selected, so no player is created");
  }
}

void PlayerSpawner::Describe(TypeBuilder<PlayerSpawner>& type) {
  type.Field("player", &PlayerSpawner::player).Field("playerData", &PlayerSpawner::playerData);
  type.Method("SpawnPlayer", &PlayerSpawner::SpawnPlayer);
}

}  // namespace ravelmoor
