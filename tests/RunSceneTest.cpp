#include <gtest/gtest.h>

#include <string>

#include "audio/ListenerScript.h"
#include "cameras/CameraFollow.h"
#include "cameras/ThirdPersonCamera.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/PlayerData.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "tests/support/ShippedGameScene.h"
#include "vehicles/CarController.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// The shipped run scene as a player meets it: the catalogue's selection, both chase cameras, the
// parked vehicles and the listener.
class RunSceneTest : public ShippedGameScene {
 protected:
  GameObject* Player() { return PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr; }
  GameObject& Find(const std::string& path) {
    GameObject* object = GetWorld().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

  // Starts the run again with only the catalogue entry named `carName` selected.
  void RestartWith(const std::string& carName) {
    auto& catalogue = dynamic_cast<PlayerData&>(GetEngine().GetContent().GetAsset("VehicleCatalogue"));
    for (Players& entry : catalogue.players) entry.selected = entry.carName == carName;
    ASSERT_TRUE(GetWorld().LoadSceneNow("GameScene")) << (problems.empty() ? "" : problems.back());
    RunFrame();
  }

  void HoldRight(bool held) {
    Input& input = GetEngine().GetInput();
    if (held) {
      input.PointerDown(input.ScreenWidth() * 0.75f, input.ScreenHeight() * 0.4f);
    } else {
      input.PointerUp();
    }
  }
};

TEST_F(RunSceneTest, TheSelectedVehicleDrivesOffWithTheCamerasBehindItAndTheVehiclesAroundItParked) {
  RunFrame();
  GameObject* car = Player();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name(), "VehicleTinCan") << "the catalogue's selected entry";
  ASSERT_TRUE(car->GetComponent<CarController>()->IsEnabled());
  EXPECT_TRUE(GameManager::instance->inCar);
  for (const char* parked : {"ParkedMoorRunner", "ParkedHatchling", "ParkedGoldTor"}) {
    const CarController& controller = *Find(parked).GetComponent<CarController>();
    EXPECT_TRUE(controller.parked && !controller.IsEnabled() && !controller.HasStarted()) << parked;
  }
  const Camera& isometric = *Find("IsometricCamera").GetComponent<Camera>();
  EXPECT_TRUE(isometric.IsEnabled()) << "a first launch uses the isometric camera";
  EXPECT_FALSE(Find("ThirdPersonCamera").GetComponent<Camera>()->IsEnabled());
  const Vector3 startOffset = Find("IsometricCamera").GetTransform().Position() - car->GetTransform().Position();

  RunSeconds(4);  // straight up the avenue at full throttle
  const Vector3 travelled = car->GetTransform().Position() - Vector3{3.5f, 0, -30};
  EXPECT_GT(travelled.z, 40) << "the vehicle drives off by itself";
  EXPECT_LT(std::fabs(travelled.x), 1) << "and straight on with no steering";
  // A follower lags by its speed over followSpeed: 21 / 4 units at the Tin Can's top speed.
  const Vector3 lag =
      Flat(car->GetTransform().Position() + startOffset - Find("IsometricCamera").GetTransform().Position());
  EXPECT_LT(lag.Length(), 6.5f) << "the isometric camera keeps up";
  EXPECT_GT(lag.Length(), 3.5f) << "and trails, smoothed";
  const Vector3 behind = car->GetTransform().Position() - Find("ThirdPersonCamera").GetTransform().Position();
  EXPECT_GT(behind.z, 1) << "the third-person camera follows behind";
  EXPECT_LT(Vector3::Distance(Find("Listener").GetTransform().Position(), car->GetTransform().Position()), 1e-4f);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// The driver on foot walks from the spawn point into the Moor Runner parked on the pavement to his
// right: after a quarter turn he boards, and the run, the cameras and the listener carry on with it.
TEST_F(RunSceneTest, OnFootTheDriverBoardsTheVehicleParkedBesideTheSpawnPoint) {
  RestartWith("On Foot");
  GameObject& driver = *Player();
  ASSERT_EQ(driver.Name(), "DriverOnFoot");
  EXPECT_FALSE(GameManager::instance->inCar);
  HoldRight(true);
  RunSeconds(0.9);  // 100 degrees a second: about a quarter turn
  HoldRight(false);
  GameObject& vehicle = Find("ParkedMoorRunner");
  for (int frame = 0; frame < 59 * 4 && driver.IsActiveSelf(); ++frame) RunFrame();
  ASSERT_FALSE(driver.IsActiveSelf()) << "he never reached it; he is at " << driver.GetTransform().Position().x << ", "
                                      << driver.GetTransform().Position().z;
  EXPECT_EQ(Player(), &vehicle);
  EXPECT_TRUE(GameManager::instance->inCar);
  EXPECT_TRUE(vehicle.GetComponent<CarController>()->IsEnabled());

  const float scoreAtBoarding = LevelManager::Instance->score;
  const Vector3 parkedAt = vehicle.GetTransform().Position();
  RunSeconds(2);
  EXPECT_NEAR(LevelManager::Instance->score - scoreAtBoarding, 2, 0.05);
  EXPECT_GT(Vector3::Distance(vehicle.GetTransform().Position(), parkedAt), 10) << "the boarded vehicle drives";
  EXPECT_LT(Vector3::Distance(Find("Listener").GetTransform().Position(), vehicle.GetTransform().Position()), 1e-3f);
  const Vector3 cameraToCar = vehicle.GetTransform().Position() - Find("ThirdPersonCamera").GetTransform().Position();
  // Its designer offset behind the vehicle, and at most 9 more of smoothing lag at this speed.
  const float offsetBehind = -Find("ThirdPersonCamera").GetComponent<ThirdPersonCamera>()->offset.z;
  EXPECT_LT(Flat(cameraToCar).Length(), offsetBehind + 9) << "the third-person camera came along";
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace ravelmoor::testing
