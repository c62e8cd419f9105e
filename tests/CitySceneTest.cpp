/*
 * Runs the shipped game scene and checks the city in it: navigation over the roads, ground height,
 * tags and physics bodies on scenery, static drawing and the player's start. Tests run at least
 * one frame before they inspect the world, then query the engine by ray or navigation lookup, or
 * walk the objects by tag, parent or component. Many checks pair a rule for single objects with a
 * minimum count, so that a rule cannot pass merely because nothing matched it. Failure messages
 * carry an object path or a position, to find the culprit in the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/PoliceSizedWalker.h"
#include "tests/support/ShippedGameScene.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// Road centre lines of the city, both ways; the outermost are its edge roads.
constexpr float kRoadLines[] = {-108, -54, 0, 54, 108};
constexpr float kCityHalfWidth = 127;  // the edge roads end at 115, a verge runs to the wall

class CitySceneTest : public ShippedGameScene {
 protected:
  // A mask has one bit for each layer, so a layer with index 3 gives 1 << 3 = 8 and a ray with
  // that mask meets that layer alone.
  LayerMask Mask(const char* layer) { return LayerMask{1u << GetEngine().GetContent().LayerIndex(layer)}; }
  bool GroundBelow(Vector3 point, RaycastHit& hit) {
    // The ray starts 10 above the point and is 20 long, so it finds ground from 10 above to 10
    // below the point. Only the Drivable layer counts, so a roof or a tree on another layer cannot
    // pass for ground.
    return GetEngine().GetPhysics().Raycast(point + Vector3{0, 10, 0}, Vector3::Down(), 20, Mask("Drivable"), hit);
  }
  std::vector<GameObject*> Tagged(const std::string& tag) {
    std::vector<GameObject*> found;
    GetWorld().ForEachObject([&](GameObject& object) {
      if (object.Tag() == tag) found.push_back(&object);
    });
    return found;
  }
  static bool UnderRoads(const GameObject* object) {
    // The walk starts at the object itself and goes up to the root, so a tile counts as road
    // however deep it is nested under "Roads".
    for (; object; object = object->Parent()) {
      if (object->Name() == "Roads") return true;
    }
    return false;
  }
};

TEST_F(CitySceneTest, EveryJunctionIsOnTheNavigationMeshAndBuildingsAreNot) {
  RunFrame();
  Navigation& navigation = GetEngine().GetNavigation();
  // The mesh can be absent without any reported problem, so the message checks for an empty list
  // before it reads the last entry.
  ASSERT_TRUE(navigation.HasMesh()) << (problems.empty() ? "" : problems.back());
  for (float x : kRoadLines) {
    for (float z : kRoadLines) {
      Vector3 nearest;
      ASSERT_TRUE(navigation.NearestPoint({x, 0, z}, 1, nearest)) << "junction " << x << ", " << z;
      EXPECT_LT(Vector3::Distance(nearest, {x, 0, z}), 0.5f) << "junction " << x << ", " << z;
    }
  }
  // The middle of a block is pavement and buildings, 20 from the nearest road.
  Vector3 nearest;
  // (27, 27) lies midway between the road lines at 0 and 54. Roads are 14 wide, so the nearest
  // edge is 27 - 7 = 20 away, well outside the 5 searched here.
  EXPECT_FALSE(navigation.NearestPoint({27, 0, 27}, 5, nearest)) << "at " << nearest.x << ", " << nearest.z;
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(CitySceneTest, APoliceSizedAgentCrossesTheCityCornerToCorner) {
  NavMeshAgent& agent = AddPoliceSizedWalker(GetWorld(), {-108, 0, -108});
  GameObject& walker = agent.Object();
  RunFrame();
  const Vector3 goal{108, 0, 108};
  ASSERT_TRUE(agent.SetDestination(goal));
  // At most 59 * 40 = 2360 frames are run, so an agent that gets stuck ends in a failed check and
  // not in an endless loop. The straight line between the corners is about 305 long, and the walk
  // counts as done within 1 of the goal.
  for (int frame = 0; frame < 59 * 40 && Vector3::Distance(walker.GetTransform().Position(), goal) > 1; ++frame) {
    RunFrame();
  }
  const Vector3 reached = walker.GetTransform().Position();
  EXPECT_LT(Vector3::Distance(reached, goal), 1) << "stopped at " << reached.x << ", " << reached.z;
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(CitySceneTest, TheGroundHasNoHolesAndTheRoadsLieLowestAtZero) {
  RunFrame();
  int holes = 0;
  int roads = 0;
  int misplaced = 0;
  std::string example;
  // Samples run from -126.5 to 126 in steps of 2.5, which is 102 on each axis and 10404 rays in
  // all. The half-unit inset keeps the first row off the very edge.
  for (float x = -kCityHalfWidth + 0.5f; x < kCityHalfWidth; x += 2.5f) {
    for (float z = -kCityHalfWidth + 0.5f; z < kCityHalfWidth; z += 2.5f) {
      RaycastHit hit;
      if (!GroundBelow({x, 0, z}, hit)) {
        ++holes;
        example = std::to_string(x) + ", " + std::to_string(z);
        continue;
      }
      const bool road = UnderRoads(hit.object);
      roads += road;
      const float expected = road ? 0.0f : 0.15f;  // pavements are a kerb's height up
      // Rays meet boxes exactly, so a face a millimetre off is a misplaced tile.
      if (std::fabs(hit.point.y - expected) > 0.001f) {
        ++misplaced;
        example = hit.object->Path() + " at height " + std::to_string(hit.point.y);
      }
    }
  }
  EXPECT_EQ(holes, 0) << "e.g. " << example;
  EXPECT_EQ(misplaced, 0) << "e.g. " << example;
  // At least 3000 of the 10404 samples must land on road, so the zero-height rule is known to have
  // been tried widely.
  EXPECT_GT(roads, 3000) << "road samples";
}

TEST_F(CitySceneTest, SceneryCarriesTheTagsAndBodiesTheCrashRulesRead) {
  RunFrame();
  const std::vector<GameObject*> lights = Tagged("StreetLight");
  EXPECT_GE(lights.size(), 60u);
  for (GameObject* light : lights) {
    const Rigidbody* body = light->GetComponent<Rigidbody>();
    ASSERT_TRUE(body) << light->Path();
    // A kinematic body is not moved by forces or gravity, so the lamp stands still until something
    // clears the flag.
    EXPECT_TRUE(body->isKinematic) << light->Path() << " waits to be hit before it falls";
    ASSERT_TRUE(light->GetComponent<BoxCollider>()) << light->Path();
    EXPECT_FALSE(light->GetComponent<BoxCollider>()->isTrigger) << light->Path();
  }
  const std::vector<GameObject*> blasts = Tagged("BlastObstacle");
  EXPECT_GE(blasts.size(), 10u);
  for (GameObject* blast : blasts) {
    ASSERT_TRUE(blast->GetComponent<Rigidbody>()) << blast->Path();
    EXPECT_TRUE(blast->GetComponent<Rigidbody>()->isKinematic) << blast->Path();
  }
  const std::vector<GameObject*> breakables = Tagged("Breakable");
  EXPECT_GE(breakables.size(), 20u);
  for (GameObject* breakable : breakables) {
    const BoxCollider* volume = breakable->GetComponent<BoxCollider>();
    ASSERT_TRUE(volume) << breakable->Path();
    // The parent's box is a trigger, which reports an overlap without stopping the car. The pieces
    // below it carry their own bodies and boxes.
    EXPECT_TRUE(volume->isTrigger) << breakable->Path();
    ASSERT_FALSE(breakable->Children().empty()) << breakable->Path();
    for (const GameObject* piece : breakable->Children()) {
      ASSERT_TRUE(piece->GetComponent<Rigidbody>() && piece->GetComponent<BoxCollider>()) << piece->Path();
      EXPECT_TRUE(piece->GetComponent<Rigidbody>()->isKinematic) << piece->Path();
      // With its collider disabled a piece takes no part in collisions, so the trigger around the
      // group is what a car meets first.
      EXPECT_FALSE(piece->GetComponent<BoxCollider>()->IsEnabled()) << piece->Path() << " holds still until it breaks";
    }
  }
  EXPECT_GE(Tagged("Obstacle").size(), 100u) << "buildings, walls, bins, benches, trees, road blocks";
}

TEST_F(CitySceneTest, StaticSceneryIsDrawnInStaticBatches) {
  RunFrame();
  int fixedRenderers = 0;
  int moving = 0;
  std::string example;
  GetWorld().ForEachObject([&](GameObject& object) {
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer || object.Root().Name() != "City") return;
    bool canMove = false;  // street lights fall and breakables fly apart
    for (const GameObject* node = &object; node; node = node->Parent()) {
      // The tag may sit on a parent, as with the pieces of a breakable, so the whole chain up to
      // the root is searched.
      canMove |= node->Tag() == "StreetLight" || node->Tag() == "Breakable";
    }
    if (canMove) return;
    ++fixedRenderers;
    if (!renderer->isStatic) {
      ++moving;
      example = object.Path();
    }
  });
  EXPECT_GT(fixedRenderers, 700);
  EXPECT_EQ(moving, 0) << "e.g. " << example;
}

// Buildings, roads and pavements become a few world-space meshes; drums and tanks, which a
// crash can throw, stay instanced however static their renderers are.
TEST_F(CitySceneTest, FixedSceneryIsMergedByBlockAndPropsUnderABodyAreNot) {
  RunFrame();
  DrawList list;
  // The list is built after a frame has run, from the engine's render state, and the merged pieces
  // are looked up in it below.
  list.Build(GetEngine().GetRender(), 0);
  int merged = 0, underABody = 0;
  GetWorld().ForEachObject([&](GameObject& object) {
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer || !renderer->isStatic || !renderer->IsVisible() || object.Root().Name() != "City") return;
    // A Rigidbody on the object or on any ancestor can move it. Merged meshes are in world space
    // and could not follow, so such a renderer has to stay out.
    bool body = false;
    for (const GameObject* node = &object; node; node = node->Parent())
      body |= node->GetComponent<Rigidbody>() != nullptr;
    const bool isMerged = list.Merged().PieceOf(*renderer) != nullptr;
    // The check works both ways: a static renderer without a body must be merged, and one under a
    // body must not be.
    EXPECT_EQ(isMerged, !body) << object.Path();
    merged += isMerged ? 1 : 0;
    underABody += body ? 1 : 0;
  });
  EXPECT_GT(merged, 600);
  EXPECT_GT(underABody, 10) << "fuel drums and gas tanks";
  // Within a block, or one of the few pieces (walls, verges, the country) wider than one.
  int wide = 0;
  for (const MergedChunk& chunk : list.Merged().Chunks()) {
    const Vector3 size = chunk.bounds.Size();
    // The extra 20 lets a piece stick out beyond its block. Only x and z are measured, so a tall
    // building does not count as wide.
    wide += size.x > MergedScenery::kCellSize + 20 || size.z > MergedScenery::kCellSize + 20 ? 1 : 0;
  }
  EXPECT_LE(wide, 2) << "casting and not";
  // The limit is 2 * (36 + 1) = 74 chunks: a 6 by 6 grid of blocks plus one for wide pieces,
  // doubled for casting and not casting.
  EXPECT_LE(list.Merged().Chunks().size(), 2u * (6 * 6 + 1));
}

TEST_F(CitySceneTest, ThePlayerStartsOnTheCentralAvenueFacingAlongIt) {
  RunFrame();
  ASSERT_TRUE(PlayerSpawner::instance && PlayerSpawner::instance->player);
  const Transform& spawn = PlayerSpawner::instance->GetTransform();
  RaycastHit hit;
  ASSERT_TRUE(GroundBelow(spawn.Position(), hit));
  EXPECT_TRUE(UnderRoads(hit.object)) << hit.object->Path();
  EXPECT_LT(std::fabs(spawn.Position().x), 7) << "on the avenue x = 0, 14 wide";
  // Forward has length 1, so a z above 0.99 allows a turn of about 8 degrees from the avenue's
  // direction.
  EXPECT_GT(spawn.Forward().z, 0.99f) << "facing along it";
  // The ray runs 0.7 above the spawn point for 25 ahead and sees the Scenery layer alone, so the
  // road surface cannot block it.
  const bool blocked = GetEngine().GetPhysics().Raycast(spawn.Position() + Vector3{0, 0.7f, 0}, spawn.Forward(), 25,
                                                        Mask("Scenery"), hit);
  EXPECT_FALSE(blocked) << "clear road ahead, but " << (blocked ? hit.object->Path() : "");
}

}  // namespace
}  // namespace ravelmoor::testing
