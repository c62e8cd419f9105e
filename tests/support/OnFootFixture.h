#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "garage/PlayerData.h"
#include "platform/ContentStore.h"
#include "platform/GameClock.h"
#include "platform/TypeBuilder.h"
#include "platform/TypeRegistry.h"
#include "tests/support/GameRunFixture.h"
#include "vehicles/MyInputManager.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {

// Reads the player at its own start-up, as the cameras and the police do, and keeps that object.
class PlayerFollower : public Component {
 public:
  Ref<GameObject> target;
  void Start() override {
    if (PlayerSpawner* spawner = PlayerSpawner::instance.Get()) target = spawner->player;
  }
  static void Describe(TypeBuilder<PlayerFollower>& type) { type.Field("target", &PlayerFollower::target); }
};

// A run scene for the driver on foot: game state, music with the bone crack, run manager, a
// steering input held by the test, flat drivable ground with its top at y = 0, and the player
// spawner at the origin facing +z on the "FootTestVehicles" catalogue (the test picks the entry).
class OnFootFixture : public GameRunFixture {
 protected:
  OnFootFixture() { GetEngine().GetTypes().Register<PlayerFollower>("PlayerFollower"); }

  PlayerData& Catalogue() {
    return *dynamic_cast<PlayerData*>(GetEngine().GetContent().TryGetAsset("FootTestVehicles"));
  }
  // Only the entry at `index` (or none, with -1) is selected.
  void SelectOnly(int index) {
    for (std::size_t i = 0; i < Catalogue().players.size(); ++i) Catalogue().players[i].selected = (int(i) == index);
  }

  // The run scene with `extraObjects` (JSON object descriptions, comma-led) after the spawner.
  void LoadFootScene(std::string_view extraObjects = "") {
    std::string scene = R"({ "objects": [
      { "name": "GameManager", "components": [ { "type": "GameManager", "playerData": "FootTestVehicles" } ] },
      { "name": "Music", "components": [ { "type": "MusicController", "mainMenuMusic": "Music/Menu",
          "gameMusic": "Music/Run", "policeSiren": "Music/Siren", "policeSiren2": "Music/Siren2",
          "boneCrack": "Music/Bone", "gameMusics": ["RunMusicA"] } ],
        "children": [
          { "name": "Menu", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "loop": true } ] },
          { "name": "Run", "components": [ { "type": "AudioSource", "clip": "RunMusicA", "loop": true } ] },
          { "name": "Siren", "components": [ { "type": "AudioSource", "clip": "SirenWail", "loop": true } ] },
          { "name": "Siren2", "components": [ { "type": "AudioSource", "clip": "SirenYelp" } ] },
          { "name": "Bone", "components": [ { "type": "AudioSource", "clip": "BoneCrack" } ] } ] },
      { "name": "Analytics", "components": [ { "type": "FirebaseMyScript" } ] },
      { "name": "RunManager", "components": [ { "type": "LevelManager", "bonusTimerElapsed": 30 } ] },
      { "name": "Input", "active": false, "components": [ { "type": "MyInputManager" } ] },
      { "name": "Ground", "layer": "Drivable", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [400, 1, 400] } ] },
      { "name": "Spawner", "components": [ { "type": "PlayerSpawner" } ] })";
    scene += extraObjects;
    scene += "] }";
    ASSERT_TRUE(LoadScene(scene)) << (errors.empty() ? "" : errors.back());
    // Inactive, so that nothing but the test writes the steering.
    MyInputManager::Instance.RegisterIfVacant(*Find("Input").GetComponent<MyInputManager>());
  }

  void Steer(float input) { MyInputManager::Instance->steerInput = input; }

  // Exactly one physics step (with the frames around it): frames shorter than a step.
  void StepOnce() {
    const std::uint64_t before = GetEngine().GetClock().PhysicsStepCount();
    while (GetEngine().GetClock().PhysicsStepCount() == before) RunFrames(1, GameClock::kFixedDeltaTime / 2);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) StepOnce();
  }

  GameObject* Player() { return PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr; }
};

}  // namespace ravelmoor::testing
