#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// Along +z from the origin: a trigger at 2, a wall on "Default" at 5, a ramp on "Drivable" at 10.
constexpr std::string_view kCorridor = R"({"objects": [
  {"name": "Mist", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]},
  {"name": "Ramp", "layer": "Drivable", "position": [0, 0, 10], "components": [{"type": "BoxCollider"}]},
  {"name": "Car", "layer": "Vehicle", "position": [0, 0, 15], "components": [
    {"type": "Rigidbody", "useGravity": false}],
   "children": [{"name": "Wheel", "layer": "Drivable", "position": [0, 0, 1], "components": [{"type": "SphereCollider"}]}]}
]})";

constexpr LayerMask kDefault{1u << 0};
constexpr LayerMask kDrivable{1u << 3};

class PhysicsRaycastTest : public EngineFixture {};

TEST_F(PhysicsRaycastTest, RaysHonourTheLayerMaskAndTheMaximumDistance) {
  ASSERT_TRUE(LoadScene(kCorridor));
  RunFrames(1);
  struct Case {
    LayerMask mask;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {LayerMask::Everything(), 100, "Wall", 4.5f},
      {kDrivable, 100, "Ramp", 9.5f},
      {kDefault, 4.4f, nullptr, 0},
      {kDrivable, 9.4f, nullptr, 0},
      {kDrivable, 9.6f, "Ramp", 9.5f},
      {LayerMask{1u << 6}, 100, nullptr, 0},  // the car's own object carries no collider
      {LayerMask{0}, 100, nullptr, 0},
  };
  Physics& physics = GetEngine().GetPhysics();
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool hitSomething = physics.Raycast({0, 0, 0}, {0, 0, 3}, c.maxDistance, c.mask, hit);
    const std::string what = "mask " + std::to_string(c.mask.bits) + ", max " + std::to_string(c.maxDistance);
    if (!c.expected) {
      EXPECT_FALSE(hitSomething) << what << " hit " << (hit.object ? hit.object->Name() : "");
      continue;
    }
    ASSERT_TRUE(hitSomething) << what;
    EXPECT_EQ(hit.object->Name(), c.expected) << what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << what;
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << what;
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << what;
  }
}

// A box 2 wide and 4 long turned 45° about up, its centre 10 along +z: a level ray meets the face
// it enters exactly, from either side, and misses the box it starts in.
TEST_F(PhysicsRaycastTest, ARayMeetsATurnedBoxOnTheFaceItEntersAndMissesFromInside) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Block", "position": [0, 0, 10], "rotation": [0, 45, 0], "scale": [2, 1, 4],
     "components": [{"type": "BoxCollider"}]}]})"));
  RunFrames(1);
  const float entry = 1.41421356f;  // half the width over cos 45°
  const float side = 0.70710678f;
  struct Case {
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
    Vector3 normal;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, true, 10 - entry, {side, 0, -side}},
      {{0, 0, 20}, {0, 0, -1}, true, 10 - entry, {-side, 0, side}},
      {{0, 0, 10}, {0, 0, 1}, false, 0, {}},
      {{5, 0, 0}, {0, 0, 1}, false, 0, {}},
      {{0, 0.6f, 0}, {0, 0, 1}, false, 0, {}},          // over its top
      {{0, 2.5f, 10}, {0, -1, 0}, true, 2, {0, 1, 0}},  // down onto its top, as a wheel's ray
      {{0, 0.75f * (10 - entry), 0}, {0, -0.6f, 0.8f}, true, (10 - entry) / 0.8f, {side, 0, -side}},  // slanting down
  };
  Physics& physics = GetEngine().GetPhysics();
  for (const Case& c : cases) {
    const std::string what = "from " + std::to_string(c.origin.x) + ", " + std::to_string(c.origin.y) + ", " +
                             std::to_string(c.origin.z) + " along z " + std::to_string(c.direction.z);
    RaycastHit hit;
    ASSERT_EQ(physics.Raycast(c.origin, c.direction, 30, LayerMask::Everything(), hit), c.hits) << what;
    if (!c.hits) continue;
    // Boxes are met a tenth of a millimetre proud of their faces, so that seams hold.
    EXPECT_NEAR(hit.distance, c.distance, 2e-4f) << what;
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-4f) << what;
  }
}

// A road and a turned pavement meet edge to edge at x = 61, as in the town. In each one's own
// axes a ray straight down the seam lies outside by a rounding error, so without a little slack a
// wheel's ray slips between them.
TEST_F(PhysicsRaycastTest, ARayDownTheSeamBetweenTwoTilesMeetsOne) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Road", "layer": "Drivable", "position": [54, -0.25, 27], "scale": [14, 0.5, 40],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Pavement", "layer": "Drivable", "position": [81, -0.175, 27], "rotation": [0, 180, 0],
     "scale": [40, 0.65, 40], "components": [{"type": "BoxCollider"}]}]})"));
  RunFrames(1);
  Physics& physics = GetEngine().GetPhysics();
  for (const float z : {38.5f, 43.5f, 46.0f}) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({61, 10, z}, {0, -1, 0}, 20, kDrivable, hit)) << "at z " << z;
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  }
}

TEST_F(PhysicsRaycastTest, ARayPicksTheLayerOfTheChildColliderItMeets) {
  ASSERT_TRUE(LoadScene(kCorridor));
  RunFrames(1);
  RaycastHit hit;
  // From behind the car: its wheel is the first thing on the drivable layer.
  ASSERT_TRUE(GetEngine().GetPhysics().Raycast({0, 0, 30}, {0, 0, -1}, 100, kDrivable, hit));
  EXPECT_EQ(hit.object->Name(), "Wheel");
  EXPECT_NEAR(hit.distance, 30 - 16.5f, 1e-3f);
  ASSERT_NE(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.rigidbody->Object().Name(), "Car");
  EXPECT_FALSE(GetEngine().GetPhysics().Raycast({0, 0, 30}, {0, 0, -1}, 100, LayerMask{1u << 6}));
}

// A lamp post of two boxes on one body: each ray names the part it meets, on the layer asked for.
TEST_F(PhysicsRaycastTest, ARayMeetsTheBoxesOfABodyAndNamesThePartItHits) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Post", "position": [2, 0, 8], "components": [{"type": "Rigidbody", "isKinematic": true}],
     "children": [
       {"name": "Pole", "scale": [0.4, 4, 0.4], "components": [{"type": "BoxCollider"}]},
       {"name": "Sign", "layer": "Drivable", "position": [0, 0, -1], "components": [{"type": "BoxCollider"}]}]}]})"));
  RunFrames(1);
  struct Case {
    LayerMask mask;
    const char* part;
    float distance;
  };
  const Case cases[] = {{kDefault, "Pole", 7.8f}, {kDrivable, "Sign", 6.5f}, {LayerMask::Everything(), "Sign", 6.5f}};
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(GetEngine().GetPhysics().Raycast({2, 0, 0}, Vector3::Forward(), 20, c.mask, hit)) << c.part;
    EXPECT_EQ(hit.object->Name(), c.part);
    EXPECT_NEAR(hit.distance, c.distance, 2e-4f) << c.part;
    EXPECT_EQ(hit.rigidbody->Object().Name(), "Post");
  }
}

// A fan of parallel rays, more than share one walk, across walls at every distance, a trigger, a
// body of boxes and a sphere: each ray finds exactly what a ray of its own finds.
TEST_F(PhysicsRaycastTest, ParallelRaysEachFindWhatTheirOwnRayFinds) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Mist", "position": [0, 0, 2], "scale": [8, 1, 1], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Near", "position": [-2.5, 0, 3], "scale": [1, 1, 0.5], "components": [{"type": "BoxCollider"}]},
    {"name": "Turned", "position": [1, 0, 9], "rotation": [0, 30, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Far", "position": [0, 0, 30], "scale": [5, 1, 1], "components": [{"type": "BoxCollider"}]},
    {"name": "Ball", "position": [2.6, 0, 14], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}]},
    {"name": "Post", "position": [-1.2, 0, 20], "components": [{"type": "Rigidbody", "isKinematic": true}],
     "children": [{"name": "Pole", "scale": [0.3, 3, 0.3], "components": [{"type": "BoxCollider"}]}]}]})"));
  RunFrames(1);
  Physics& physics = GetEngine().GetPhysics();
  std::vector<Vector3> origins;
  for (float x = -3; x <= 3.01f; x += 0.5f) origins.push_back({x, 0.1f, 0});
  ASSERT_GT(origins.size(), 8u);
  for (const LayerMask mask : {LayerMask::Everything(), kDrivable}) {
    for (const float reach : {25.0f, 40.0f}) {
      std::vector<RaycastHit> hits(origins.size());
      std::unique_ptr<bool[]> found(new bool[origins.size()]);
      physics.RaycastParallel(origins, Vector3::Forward(), reach, mask, hits, {found.get(), origins.size()});
      int met = 0;
      for (std::size_t i = 0; i < origins.size(); ++i) {
        SCOPED_TRACE("x " + std::to_string(origins[i].x) + ", reach " + std::to_string(reach));
        RaycastHit alone;
        ASSERT_EQ(found[i], physics.Raycast(origins[i], Vector3::Forward(), reach, mask, alone));
        if (!found[i]) continue;
        ++met;
        EXPECT_EQ(hits[i].collider, alone.collider);
        EXPECT_EQ(hits[i].distance, alone.distance);
        EXPECT_EQ(hits[i].normal, alone.normal);
      }
      EXPECT_EQ(met == 0, mask.bits == kDrivable.bits) << "the fan meets the walls, and nothing on the drivable layer";
    }
  }
}

TEST_F(PhysicsRaycastTest, AMovedOrDisabledColliderIsSeenByTheNextRay) {
  ASSERT_TRUE(LoadScene(kCorridor));
  RunFrames(1);
  Physics& physics = GetEngine().GetPhysics();
  RaycastHit hit;
  Find("Wall").GetTransform().SetPosition({0, 0, 7});
  RunFrames(1);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, Vector3::Forward(), 100, kDefault, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f) << "scenery moved by code is met where it now is";
  Find("Wall").Components()[0]->SetEnabled(false);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, Vector3::Forward(), 100, kDefault, hit))
      << "a disabled collider is gone at once";
  Find("Wall").Components()[0]->SetEnabled(true);
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, Vector3::Forward(), 100, kDefault, hit)) << "and back at once";

  // A body placed directly is met at its new place before any step.
  Find("Car").GetComponent<Rigidbody>()->MovePosition({0, 0, 3});
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, Vector3::Forward(), 100, kDrivable, hit));
  EXPECT_EQ(hit.object->Name(), "Wheel");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

}  // namespace
}  // namespace ravelmoor::testing
