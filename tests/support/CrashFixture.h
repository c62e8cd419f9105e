#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MusicController.h"
#include "crashes/BonusDisplay.h"
#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"
#include "police/PoliceSpawner.h"
#include "police/PoolManager.h"
#include "tests/support/GameRunFixture.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {

// A police stand-in (comma-led, for CrashFixture::LoadCrashScene): a body of a patrol car's size
// tagged "Enemy" with its crash handling, standing on the ground at (x, 0, z) turned `yaw` degrees
// from +z.
inline std::string PoliceJson(const std::string& name, float x, float z, const std::string& vehicleType = "Car",
                              float yaw = 0) {
  return R"(, { "name": ")" + name + R"(", "tag": "Enemy", "layer": "Vehicle", "position": [)" + std::to_string(x) +
         ", 0, " + std::to_string(z) + R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0],
    "components": [ { "type": "Rigidbody", "mass": 1200 },
                    { "type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.9, 1.5, 4.4] },
                    { "type": "EnemyCollisionCheck", "vehicleType": ")" +
         vehicleType + R"(" } ] })";
}

// A post 6 high with a tag (comma-led): static, or on a kinematic body like a street light's,
// whose lamp arm puts its centre of mass beyond the edge of its footing.
inline std::string BlockJson(const std::string& name, const std::string& tag, float x, float z,
                             bool kinematicBody = false) {
  std::string json = R"(, { "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
                     ", 0, " + std::to_string(z) + R"(], "components": [ )";
  if (kinematicBody)
    json += R"({ "type": "Rigidbody", "mass": 120, "isKinematic": true, "centerOfMass": [0, 2.5, 0.4] }, )";
  json += R"({ "type": "BoxCollider", "center": [0, 3, 0], "size": [0.6, 6, 0.6] } ] })";
  return json;
}

// A run scene for crashes: game state on the "TestStatistics" asset, music with the blast, the
// pools ("Boom" 3 × CrashBoom, "BurnedPolice" 2 × CrashWreckCar, "BurnedPoliceVan" 1 ×
// CrashWreckVan unless the test gives its own entries), a police spawner whose list holds the
// police stand-ins named in `police`, a bonus display with two quotes, flat ground with its top
// at y = 0 and the player (a kinematic "CrashPlayerCar") spawned at (playerX, 0, playerZ).
class CrashFixture : public GameRunFixture {
 protected:
  static constexpr std::string_view kDefaultPools =
      R"({ "objectName": "Boom", "poolAmount": 3, "objectTemplate": "CrashBoom" },
         { "objectName": "BurnedPolice", "poolAmount": 2, "objectTemplate": "CrashWreckCar" },
         { "objectName": "BurnedPoliceVan", "poolAmount": 1, "objectTemplate": "CrashWreckVan" })";

  struct CrashScene {
    std::vector<std::string> police = {};  // names of the stand-ins in extraObjects that are in play
    std::string extraObjects = {};         // comma-led object descriptions
    float playerX = 0;
    float playerZ = -20;
    std::string pools = std::string(kDefaultPools);
    bool withPools = true;
    bool withSpawner = true;
    bool withBonusDisplay = true;
  };

  void LoadCrashScene(const CrashScene& setup) {
    std::string policeList;
    for (const std::string& name : setup.police) policeList += (policeList.empty() ? "\"" : ", \"") + name + "\"";
    std::string scene = R"({ "objects": [
      { "name": "GameManager", "components": [ { "type": "GameManager", "playerData": "CrashTestVehicles",
          "achievementData": "TestStatistics" } ] },
      { "name": "Music", "components": [ { "type": "MusicController", "mainMenuMusic": "Music/Menu",
          "gameMusic": "Music/Run", "policeSiren": "Music/Siren", "policeSiren2": "Music/Siren2",
          "blastSound": "Music/Blast", "gameMusics": ["RunMusicA"] } ],
        "children": [
          { "name": "Menu", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "loop": true } ] },
          { "name": "Run", "components": [ { "type": "AudioSource", "clip": "RunMusicA", "loop": true } ] },
          { "name": "Siren", "components": [ { "type": "AudioSource", "clip": "SirenWail", "loop": true } ] },
          { "name": "Siren2", "components": [ { "type": "AudioSource", "clip": "SirenYelp" } ] },
          { "name": "Blast", "components": [ { "type": "AudioSource", "clip": "Blast" } ] } ] },
      { "name": "Ground", "layer": "Drivable", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
      { "name": "PlayerSpawn", "position": [)" +
                        std::to_string(setup.playerX) + ", 0, " + std::to_string(setup.playerZ) +
                        R"(], "components": [ { "type": "PlayerSpawner" } ] })";
    if (setup.withPools) {
      scene += R"(, { "name": "Pools", "components": [ { "type": "PoolManager", "poolObjects": [ )" + setup.pools +
               " ] } ] }";
    }
    if (setup.withSpawner) {
      scene += R"(, { "name": "Spawner", "components": [ { "type": "PoliceSpawner", "numberOfCarsToSpawn": 10,
          "policeSpawnTime": 100, "policeCars": [ )" +
               policeList + " ] } ] }";
    }
    if (setup.withBonusDisplay) {
      scene += R"(, { "name": "Hud", "components": [ { "type": "BonusDisplay", "motivationText": "Hud/Quote",
          "bonusPrice": "Hud/Price", "motivationTexts": ["Go!", "Again!"] } ],
        "children": [ { "name": "Quote" }, { "name": "Price" } ] })";
    }
    scene += setup.extraObjects + "] }";
    ASSERT_TRUE(LoadScene(scene)) << (errors.empty() ? "" : errors.back());
    RunFrames(1);  // start-ups: the pools fill, the police read the player
  }

  PoolManager& Pools() { return *PoolManager::instance.Get(); }
  PoliceSpawner& Spawner() { return *PoliceSpawner::instance.Get(); }
  AchievementData& Statistics() { return *Game().achievementData; }
  GameObject& Player() { return *PlayerSpawner::instance->player.Get(); }
  GameObject& Quote() { return Find("Hud/Quote"); }
  SilentAudioDevice& Device() { return *GetEngine().GetAudio().Recorder(); }
  // The registered music controller's: a later run scene's copy removes itself.
  AudioSource& Blast() { return *MusicController::Instance->blastSound.Get(); }

  static int ActiveCount(const std::vector<Ref<GameObject>>& pool) {
    return static_cast<int>(std::count_if(
        pool.begin(), pool.end(), [](const Ref<GameObject>& copy) { return copy.IsSet() && copy->IsActiveSelf(); }));
  }
  static const GameObject* FirstActive(const std::vector<Ref<GameObject>>& pool) {
    for (const Ref<GameObject>& copy : pool) {
      if (copy.IsSet() && copy->IsActiveSelf()) return copy.Get();
    }
    return nullptr;
  }
  bool InSpawnerList(const GameObject& vehicle) {
    const std::vector<Ref<GameObject>>& list = Spawner().policeCars;
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& car) { return car.Get() == &vehicle; });
  }
  // Starts of the blast since the records were last cleared.
  int BlastStarts() {
    const std::vector<AudioRecord> records = Device().RecordsOf(&Blast());
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const AudioRecord& record) {
      return record.kind == AudioRecord::Kind::Start;
    }));
  }
  int WarningsContaining(std::string_view text) const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

  // Sends the body off at `velocity` and runs frames until its crash handling has switched it off
  // or `seconds` have passed.
  void DriveInto(GameObject& vehicle, Vector3 velocity, double seconds = 2) {
    vehicle.GetComponent<Rigidbody>()->SetVelocity(velocity);
    const double end = GetEngine().GetClock().UnscaledTime() + seconds;
    while (vehicle.IsActiveSelf() && GetEngine().GetClock().UnscaledTime() < end) RunFrames(1);
  }
};

}  // namespace ravelmoor::testing
