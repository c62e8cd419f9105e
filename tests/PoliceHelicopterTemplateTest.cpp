#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/ContentStore.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "police/Helicopter.h"
#include "police/HelicopterRaptor.h"
#include "tests/support/ShippedGameScene.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

using PoliceHelicopterTemplateTest = ShippedGameScene;

// Where a world point falls in the isometric camera's view: x and y in view units from the
// centre, z the depth.
Vector3 InIsometricView(World& world, Vector3 point) {
  GameObject* cameraObject = world.Find("IsometricCamera");
  return cameraObject ? cameraObject->GetTransform().InverseTransformPoint(point) : Vector3{};
}

TEST_F(PoliceHelicopterTemplateTest, ChasesThePlayerLevelAndStaysInTheIsometricView) {
  GameObject* player = PlayerSpawner::instance->player.Get();
  ASSERT_NE(player, nullptr);
  const Vector3 behind = player->GetTransform().Position() - player->GetTransform().Forward() * 12 + Vector3(0, 14, 0);
  GameObject* heli =
      GetWorld().Instantiate(GetEngine().GetContent().GetTemplate("PoliceHelicopter"), behind, Quaternion::Identity());
  ASSERT_NE(heli, nullptr);
  const Helicopter& ai = *heli->GetComponent<Helicopter>();
  EXPECT_TRUE(ai.activeAI);
  EXPECT_EQ(ai.missilePoint.Get(), heli->FindChild("MissilePoint"));
  GameObject* rotor = heli->FindChild("MainRotor");
  ASSERT_NE(rotor, nullptr);
  ASSERT_NE(rotor->GetComponent<HelicopterRaptor>(), nullptr);

  const Camera& camera = *GetWorld().Find("IsometricCamera")->GetComponent<Camera>();
  for (int second = 1; second <= 8; ++second) {
    RunSeconds(1);
    const Vector3 at = heli->GetTransform().Position();
    const Vector3 playerAt = player->GetTransform().Position();
    const Vector3 euler = heli->GetTransform().EulerAngles();
    EXPECT_NEAR(std::remainder(euler.x, 360.0f), 0.0f, 0.01f) << "level at " << second << " s";
    EXPECT_NEAR(std::remainder(euler.z, 360.0f), 0.0f, 0.01f);
    // A little faster than the player's vehicle: it catches up within the first second or two.
    const float lag = std::hypot(at.x - playerAt.x, at.z - playerAt.z);
    if (second >= 2) {
      EXPECT_LT(lag, 3.0f) << "behind the player at " << second << " s";
    }
    EXPECT_NEAR(at.y - playerAt.y, ai.Yoffset, 1.0f) << "above the player at " << second << " s";
    const Vector3 view = InIsometricView(GetWorld(), at);
    const float halfHeight = camera.orthographicSize;
    EXPECT_LT(std::abs(view.y), halfHeight) << "on screen at " << second << " s: " << view.x << "," << view.y;
    EXPECT_LT(std::abs(view.x), halfHeight * 1640.0f / 740.0f);
    EXPECT_GT(view.z, camera.nearClipPlane);
  }
  // The nose is where the missiles would leave: ahead of the cabin and below it.
  const Vector3 missile = heli->GetTransform().InverseTransformPoint(ai.missilePoint->GetTransform().Position());
  EXPECT_GT(missile.z, 1.5f);
  EXPECT_LT(missile.y, 0.0f);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace ravelmoor::testing
