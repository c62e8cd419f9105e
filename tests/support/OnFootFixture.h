#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "garage/PlayerData.h"
#include "platform/content/ContentStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "platform/time/GameClock.h"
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

// The boarding trigger that parked vehicles carry, half a unit beyond a body of 1.8 x 0.8 x 4
// standing on its wheels.
inline constexpr std::string_view kBoardingTrigger =
    R"({ "name": "BoardingTrigger", "tag": "Player", "layer": "Trigger",
  "components": [ { "type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2.8, 2, 5] } ] })";

// A parked vehicle as the vehicle templates make one (comma-led, for LoadFootScene): the
// controller parked, four wheels with box colliders, engine and skid sound objects, a
// seated-driver model and the boarding trigger (on `triggerLayer`).
inline std::string ParkedVehicleJson(const std::string& name, float z, bool active = true,
                                     const std::string& triggerLayer = "Vehicle") {
  std::string json =
      R"(, { "name": "NAME", "tag": "Player", "layer": "Vehicle", "active": ACTIVE, "position": [0, 0, Z],
    "components": [
      { "type": "Rigidbody", "mass": 1200 },
      { "type": "BoxCollider", "center": [0, 0.9, 0], "size": [1.8, 0.8, 4] },
      { "type": "CarController", "parked": true, "tires": ["NAME/TireFL", "NAME/TireFR", "NAME/TireRL", "NAME/TireRR"],
        "engineSound": "NAME/EngineSound", "skidSound": "NAME/SkidSound", "driver": "NAME/Body/SeatedDriver" },
      { "type": "DriveAbleScriptHandler" } ],
    "children": [
      { "name": "Body", "children": [ { "name": "SeatedDriver" } ] },
      { "name": "TireFL", "position": [-0.8, 0.3, 1.4], "components": [ { "type": "BoxCollider", "size": [0.3, 0.6, 0.6] } ] },
      { "name": "TireFR", "position": [0.8, 0.3, 1.4], "components": [ { "type": "BoxCollider", "size": [0.3, 0.6, 0.6] } ] },
      { "name": "TireRL", "position": [-0.8, 0.3, -1.4], "components": [ { "type": "BoxCollider", "size": [0.3, 0.6, 0.6] } ] },
      { "name": "TireRR", "position": [0.8, 0.3, -1.4], "components": [ { "type": "BoxCollider", "size": [0.3, 0.6, 0.6] } ] },
      { "name": "EngineSound", "components": [ { "type": "AudioSource", "clip": "EngineLoop", "loop": true } ] },
      { "name": "SkidSound", "components": [ { "type": "AudioSource", "clip": "TyreSkid", "loop": true } ] },
      TRIGGER ] })";
  std::string trigger(kBoardingTrigger);
  trigger.replace(trigger.find("\"Trigger\""), 9, "\"" + triggerLayer + "\"");
  const std::pair<std::string, std::string> fills[] = {
      {"TRIGGER", trigger}, {"NAME", name}, {"ACTIVE", active ? "true" : "false"}, {"Z", std::to_string(z)}};
  for (const auto& [key, value] : fills) {
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + value.size()))
      json.replace(at, key.size(), value);
  }
  return json;
}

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
