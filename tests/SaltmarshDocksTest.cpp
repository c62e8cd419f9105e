/*
 * Checks the docks level by running it: a fixture starts the shipped engine on the scene, and the
 * tests question the live world, navigation mesh and physics, or run frames and look at what
 * changed. The helpers Where, OnMesh and GroundBelow turn those questions into lists and yes-or-no
 * answers. Singletons such as GameManager::instance are read only after Start has succeeded. The
 * crossing test adds a start, middle and end point to the fixture, while the last test does
 * without it, running the game binary as a separate process and reading its JSON report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "crashes/BreakableItems.h"
#include "crashes/DeepWater.h"
#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "police/Helicopter.h"
#include "police/PoliceSpawner.h"
#include "tests/support/CommandRun.h"
#include "tests/support/PoliceSizedWalker.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

constexpr std::string_view kScene = "SaltmarshDocks";

// The shipped docks in an engine of their own, the docks chosen in the catalogue as a player who
// bought them would have them.
class SaltmarshDocksTest : public ::testing::Test {
 protected:
  // The catalogue is reached through GameManager::instance, so the docks are chosen after Start,
  // but before the first frame runs. A failed ASSERT here makes gtest skip the test body, so the
  // tests can take a loaded scene for granted.
  void SetUp() override {
    folder_ = FreshTestFolder("docks");
    game_ = std::make_unique<ShippedEngine>(folder_);
    ASSERT_TRUE(game_->Start(kScene)) << (game_->problems.empty() ? "" : game_->problems.back());
    // Every entry is assigned, not just the docks, which clears whatever else was selected. If no
    // entry loads kScene, headline_ stays empty, and the first test reports that.
    for (Environments& environment : GameManager::instance->envData->enviornments) {
      environment.selected = environment.sceneToLoad == kScene;
      if (environment.selected) headline_ = environment.headline;
    }
    game_->RunFrame();
  }
  void TearDown() override {
    // The engine works in folder_, so it is destroyed before the folder is removed.
    game_.reset();
    std::filesystem::remove_all(folder_);
  }

  ShippedEngine& Game() { return *game_; }
  const std::vector<std::string>& Problems() { return game_->problems; }
  std::vector<GameObject*> Where(const std::function<bool(GameObject&)>& test) {
    std::vector<GameObject*> found;
    game_->GetWorld().ForEachObject([&](GameObject& object) {
      if (test(object)) found.push_back(&object);
    });
    return found;
  }
  // nearest is read only after NearestPoint has found something, as && stops at a false left side.
  // The bound is strict: a mesh point exactly the given distance away counts as off the mesh.
  bool OnMesh(Vector3 point, float within) {
    Vector3 nearest;
    return Game().GetEngine().GetNavigation().NearestPoint(point, within, nearest) &&
           Vector3::Distance(nearest, point) < within;
  }
  // The ray starts 10 above the point and is 20 long, so for a point at height 0 it covers heights
  // 10 down to -10. The mask holds the Drivable layer's bit alone, so objects on other layers
  // cannot hide the ground.
  bool GroundBelow(Vector3 point, RaycastHit& hit) {
    const LayerMask drivable{1u << Game().GetEngine().GetContent().LayerIndex("Drivable")};
    return Game().GetEngine().GetPhysics().Raycast(point + Vector3{0, 10, 0}, Vector3::Down(), 20, drivable, hit);
  }

  std::string headline_;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ShippedEngine> game_;
};

TEST_F(SaltmarshDocksTest, LoadsCleanlyWithTheRunScreensAndShowsItsHeadline) {
  ASSERT_FALSE(headline_.empty()) << "the catalogue names the docks";
  EXPECT_EQ(Game().Get<Text>("Canvas/HUD/NewsChannelTab/Headline").text, headline_);
  for (const char* name :
       {"PauseButton", "ScoreDisplayer", "NewsChannelTab", "CameraButton", "SongButton", "PauseScreen", "ResumeButton",
        "RestartButton", "MainMenuButton", "GameOverScreen", "RetryButton", "MenuButton"}) {
    // rfind with start position 0 can match only at the front, which makes it a starts-with test.
    // Asking for exactly one match catches a doubled element as well as a missing one.
    EXPECT_EQ(Where([&](GameObject& o) { return o.Name() == name && o.Path().rfind("Canvas/", 0) == 0; }).size(), 1u)
        << name;
  }
  EXPECT_NE(Game().GetWorld().Find("PreviewCamera"), nullptr) << "the environment screen's picture is taken from it";
  ASSERT_NE(PlayerSpawner::instance->player.Get(), nullptr);
  Game().RunSeconds(4);  // past the first police tick
  EXPECT_GE(PoliceSpawner::instance->policeCars.size(), 1u);
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(SaltmarshDocksTest, PoliceSpawnPointsLieOnTheMeshAndTheWaterAndYardsDoNot) {
  ASSERT_TRUE(Game().GetEngine().GetNavigation().HasMesh());
  const std::vector<Ref<GameObject>>& points = PoliceSpawner::instance->spawnPoints;
  ASSERT_GE(points.size(), 8u);
  for (const Ref<GameObject>& point : points) {
    EXPECT_TRUE(OnMesh(point->GetTransform().Position(), 0.5f)) << point->Path();
  }
  struct Place {
    const char* what;
    Vector3 point;
  };
  // The radius of 2, against 0.5 for the spawn points, makes the demand stricter here: no mesh may
  // come within 2 units of these places, so a mesh edge creeping over the water or a yard is
  // noticed early.
  for (const Place& place : {Place{"the basin west of the causeway", {-40, 0, 7}},
                             Place{"the basin east of the causeway", {40, 0, 7}}, Place{"the sea", {90, 0, 0}},
                             Place{"the pier", {-46, 0.15f, 28}}, Place{"a container yard", {-60, 0.15f, -77}}}) {
    EXPECT_FALSE(OnMesh(place.point, 2)) << place.what;
  }
}

struct Crossing {
  const char* over;
  Vector3 from, via, to;
};

class SaltmarshDocksCrossingTest : public SaltmarshDocksTest, public ::testing::WithParamInterface<Crossing> {};

TEST_P(SaltmarshDocksCrossingTest, APoliceSizedAgentCrossesTheBasin) {
  const Crossing& trip = GetParam();
  NavMeshAgent& agent = AddPoliceSizedWalker(Game().GetWorld(), trip.from);
  GameObject& walker = agent.Object();
  Game().RunFrame();
  ASSERT_TRUE(agent.SetDestination(trip.to));
  float closestToVia = 1e9f;
  // Ends on arrival within 1 unit or after 59 * 20 = 1180 frames, so an agent that gets stuck
  // fails the checks below instead of hanging the test.
  for (int frame = 0; frame < 59 * 20 && Vector3::Distance(walker.GetTransform().Position(), trip.to) > 1; ++frame) {
    Game().RunFrame();
    closestToVia = std::min(closestToVia, Vector3::Distance(walker.GetTransform().Position(), trip.via));
  }
  const Vector3 reached = walker.GetTransform().Position();
  EXPECT_LT(Vector3::Distance(reached, trip.to), 1) << "stopped at " << reached.x << ", " << reached.z;
  // Arrival alone does not show which way was taken. On the swing bridge trip via is {61, 0, 7};
  // an agent using the causeway at x 0 would stay about 61 units away from it and fail the limit
  // of 4.
  EXPECT_LT(closestToVia, 4) << "the shortest way runs over " << trip.over;
}

INSTANTIATE_TEST_SUITE_P(Docks, SaltmarshDocksCrossingTest,
                         ::testing::Values(Crossing{"the swing bridge", {61, 0, -80}, {61, 0, 7}, {61, 0, 85}},
                                           Crossing{"the causeway", {0, 0, -77}, {0, 0, 7}, {0, 0, 85}}),
                         [](const ::testing::TestParamInfo<Crossing>& info) {
                           // The names follow the order of the Values above. A third trip needs a
                           // name of its own here, since it would also become "Causeway" and gtest
                           // demands unique names.
                           return std::string(info.index == 0 ? "SwingBridge" : "Causeway");
                         });

TEST_F(SaltmarshDocksTest, RoadsLieLowestAtZeroAndTheRestOfTheLandAKerbUp) {
  int roads = 0, kerbs = 0, misplaced = 0;
  std::string example;
  // Probes a grid of 86 by 85 points, 3 units apart.
  for (float x = -150.5f; x < 105; x += 3) {
    for (float z = -126.5f; z < 127; z += 3) {
      RaycastHit hit;
      if (!GroundBelow({x, 0, z}, hit)) continue;  // water
      // The two height bands, -0.03 to 0.03 and 0.12 to 0.18, do not overlap, so a point is never
      // both road and kerb.
      const bool road = std::fabs(hit.point.y) < 0.03f;
      const bool kerb = std::fabs(hit.point.y - 0.15f) < 0.03f;
      const bool underRoads = hit.object->Path().find("Roads/") != std::string::npos ||
                              hit.object->Path().find("Roadway/") != std::string::npos;
      roads += road;
      kerbs += kerb;
      // A point is wrong if it lies at neither height, or if its height and its object's path
      // disagree: ground at 0.15 under "Roads/" is misplaced, and so is ground at 0 outside the
      // road objects. Only the last example is kept for the message.
      if (!(road || kerb) || road != underRoads) {
        ++misplaced;
        example = hit.object->Path() + " at height " + std::to_string(hit.point.y);
      }
    }
  }
  EXPECT_EQ(misplaced, 0) << "e.g. " << example;
  // Without these minimums a sweep that hit no ground at all would pass with zero misplaced
  // points.
  EXPECT_GT(roads, 1000);
  EXPECT_GT(kerbs, roads);
  RaycastHit hit;
  EXPECT_FALSE(GroundBelow({-40, 0, 7}, hit)) << "the basin has " << hit.object->Path();
}

TEST_F(SaltmarshDocksTest, SceneryCarriesTheCrashRulesTagsAndBodies) {
  const std::vector<GameObject*> lights = Where([](GameObject& o) { return o.Tag() == "StreetLight"; });
  EXPECT_GE(lights.size(), 20u) << "floodlights on the quays and in the yards";
  for (const GameObject* light : lights) {
    const Rigidbody* body = light->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << light->Path();
    EXPECT_TRUE(body->isKinematic) << light->Path() << " stands until a crash frees it";
  }
  // The component is asked for as well as the tag because the water volumes below carry the
  // "Breakable" tag too.
  const std::vector<GameObject*> breakables =
      Where([](GameObject& o) { return o.Tag() == "Breakable" && o.GetComponent<BreakableItems>(); });
  EXPECT_GE(breakables.size(), 15u) << "pallets, drums, crates and fences";
  EXPECT_GE(Where([](GameObject& o) { return o.Tag() == "BlastObstacle"; }).size(), 5u) << "the fuel depot";
  const std::vector<GameObject*> waters = Where([](GameObject& o) { return o.GetComponent<DeepWater>(); });
  EXPECT_EQ(waters.size(), 2u) << "the basin and the sea";
  for (const GameObject* water : waters) {
    EXPECT_EQ(water->Tag(), "Breakable") << water->Path() << ": the driver on foot drowns in it";
    const BoxCollider* volume = water->GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr) << water->Path();
    EXPECT_TRUE(volume->isTrigger) << water->Path();
  }
  // Counts only helicopters whose activeAI is set; others may stand in the scene without failing
  // the check.
  const std::vector<GameObject*> helicopters =
      Where([](GameObject& o) { return o.GetComponent<Helicopter>() && o.GetComponent<Helicopter>()->activeAI; });
  EXPECT_EQ(helicopters.size(), 1u);
}

TEST_F(SaltmarshDocksTest, ACarDrivenOffTheQuayIsLostAndTheRunEnds) {
  GameObject& player = *PlayerSpawner::instance->player.Get();
  // On the south quay between two bollards, nose to the basin, at full throttle as always.
  player.GetTransform().SetPositionAndRotation({-28.5f, 0.2f, -37}, Quaternion::Identity());
  // Identity leaves the car facing along positive z, so this velocity pushes it from z -37 towards
  // the basin. It has 59 * 4 = 236 frames to be deactivated.
  player.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
  for (int frame = 0; frame < 59 * 4 && player.IsActiveSelf(); ++frame) Game().RunFrame();
  EXPECT_FALSE(player.IsActiveSelf()) << "still at z " << player.GetTransform().Position().z << ", y "
                                      << player.GetTransform().Position().y;
  EXPECT_TRUE(GameManager::instance->dead);
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

// The game binary drives a few seconds of a pursuit at the docks, as the demo does.
TEST(SaltmarshDocksBinaryTest, TheAutopilotDrivesAPursuitAtTheDocks) {
  const std::filesystem::path folder = FreshTestFolder("docks-binary");
  const CommandRun run = RunCommand(std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder / "data").string() +
                                        "' --headless --scene SaltmarshDocks --autopilot --seconds 10 --report -",
                                    folder);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The exit status is asserted first because parse throws on output that is not JSON, which would
  // bury the binary's own error text.
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["log"]["warning"], 0) << run.err;
  EXPECT_EQ(report["log"]["error"], 0) << run.err;
  EXPECT_GE(report["state"]["policeSpawned"].get<int>(), 1) << report["state"].dump();
  EXPECT_GT(report["state"]["score"].get<double>(), 5) << report["state"].dump();
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "navmesh" / "SaltmarshDocks.navmesh"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
