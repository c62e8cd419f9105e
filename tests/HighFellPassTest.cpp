/*
 * Checks the HighFellPass scene from the inside and from the outside. The fixture selects the
 * scene's catalogue entry, and its tests then look for the objects a run needs, check the state of
 * lights and breakables, walk a police-sized agent across the navigation mesh, and let the
 * autopilot drive a plain car over each ramp. Most of them run at least one frame before touching
 * spawners or objects. The last test uses no fixture: it starts the game binary as its own process
 * and judges it by its exit status, its JSON report and the mesh file it leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "crashes/BreakableItems.h"
#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "police/Helicopter.h"
#include "police/PoliceSpawner.h"
#include "tests/support/CommandRun.h"
#include "tests/support/PointerCar.h"
#include "tests/support/PoliceSizedWalker.h"
#include "tests/support/ShippedGameScene.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// Must equal the catalogue's sceneToLoad text exactly: both the selection in SetUp and Entry
// compare against it.
constexpr const char* kScene = "HighFellPass";

// The fell pass as the environment screen starts it: its catalogue entry selected.
class HighFellPassTest : public ShippedGameScene {
 protected:
  // Set in the constructor, so the name is in place before the base class's SetUp runs.
  HighFellPassTest() { sceneName_ = kScene; }

  void SetUp() override {
    ShippedGameScene::SetUp();
    GetEngine().GetTypes().Register<PointerCar>("PointerCar");
    ASSERT_TRUE(GameManager::instance && GameManager::instance->envData);
    // Writes the flag on each entry, not just the matching one, so a selection made earlier cannot
    // stay beside it.
    for (Environments& entry : GameManager::instance->envData->enviornments) {
      entry.selected = entry.sceneToLoad == kScene;
    }
  }

  // Gives the first entry for this scene, or null if the catalogue has none. The pointer leads
  // into the catalogue's own list, so the caller owns nothing.
  const Environments* Entry() const {
    for (const Environments& entry : GameManager::instance->envData->enviornments) {
      if (entry.sceneToLoad == kScene) return &entry;
    }
    return nullptr;
  }

  std::vector<GameObject*> Tagged(const std::string& tag) {
    std::vector<GameObject*> found;
    GetWorld().ForEachObject([&](GameObject& object) {
      if (object.Tag() == tag) found.push_back(&object);
    });
    return found;
  }

  template <typename T>
  int CountOf() {
    int count = 0;
    // The comparison adds 0 or 1, so an object counts once even if it carries several components
    // of the type.
    GetWorld().ForEachObject([&](GameObject& object) { count += object.GetComponent<T>() != nullptr; });
    return count;
  }

  // A bare test car the bot drives, in place of the catalogue's vehicle, with the police held back.
  GameObject& PlaceCar(Vector3 position, float headingDegrees) {
    PoliceSpawner::instance->numberOfCarsToSpawn = 0;
    // Only a vehicle the spawner already holds can be switched off, so callers run a frame before
    // placing the car.
    if (GameObject* spawned = PlayerSpawner::instance->player.Get()) spawned->SetActive(false);
    return PointerCar::Place(GetEngine(), position, headingDegrees);
  }
};

TEST_F(HighFellPassTest, LoadsWithItsRunObjectsAndShowsItsOwnHeadline) {
  RunSeconds(0.5);
  for (const char* path :
       {"Canvas/HUD/PauseButton", "Canvas/HUD/ScoreDisplayer", "Canvas/HUD/NewsChannelTab", "Canvas/HUD/CameraButton",
        "Canvas/HUD/SongButton", "Canvas/PauseScreen/Panel/ResumeButton", "Canvas/PauseScreen/Panel/RestartButton",
        "Canvas/PauseScreen/Panel/MainMenuButton", "PreviewCamera", "PoliceHelicopter"}) {
    EXPECT_NE(GetWorld().Find(path), nullptr) << path;
  }
  GameObject* gameOver = GetWorld().Find("Canvas/GameOverScreen");
  ASSERT_NE(gameOver, nullptr);
  for (const char* button : {"RetryButton", "MenuButton"}) {
    bool found = false;
    GetWorld().ForEachObject([&](GameObject& object) {
      // Climbs from each object through its parents, so the button may sit at any depth under the
      // game-over screen. Because of |=, one match is enough and later objects cannot undo it.
      for (const GameObject* up = &object; up; up = up->Parent()) found |= up == gameOver && object.Name() == button;
    });
    EXPECT_TRUE(found) << button << " under the game-over screen";
  }
  ASSERT_NE(Entry(), nullptr);
  const GameObject* headline = GetWorld().Find("Canvas/HUD/NewsChannelTab/Headline");
  ASSERT_NE(headline, nullptr);
  // Compared with the catalogue's text rather than a literal, so the headline can be reworded
  // without touching the test.
  EXPECT_EQ(headline->GetComponent<Text>()->text, Entry()->headline);
  EXPECT_GE(CountOf<Helicopter>(), 1);
  ASSERT_TRUE(PlayerSpawner::instance && PlayerSpawner::instance->player);
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(HighFellPassTest, LightsToppleAndBreakablesShatterAsTheCrashRulesExpect) {
  RunFrame();
  const std::vector<GameObject*> lights = Tagged("StreetLight");
  // A lower bound, like the counts further down, so the scene may gain objects without breaking
  // the test.
  EXPECT_GE(lights.size(), 20u);
  for (const GameObject* light : lights) {
    const Rigidbody* body = light->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << light->Path();
    EXPECT_TRUE(body->isKinematic) << light->Path() << " must stand until a crash frees it";
  }
  EXPECT_GE(CountOf<BreakableItems>(), 8);
  EXPECT_GE(Tagged("BlastObstacle").size(), 3u);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(HighFellPassTest, PoliceReachTheVillageFromTheValleyOverTheRamps) {
  RunFrame();
  Navigation& navigation = GetEngine().GetNavigation();
  ASSERT_TRUE(navigation.HasMesh()) << (problems.empty() ? "" : problems.back());
  std::vector<GameObject*> points;
  for (const auto& point : PoliceSpawner::instance->spawnPoints) points.push_back(point.Get());
  ASSERT_GE(points.size(), 6u);
  for (const GameObject* point : points) {
    ASSERT_NE(point, nullptr);
    const Vector3 at = point->GetTransform().Position();
    Vector3 nearest;
    ASSERT_TRUE(navigation.NearestPoint(at, 1, nearest)) << point->Path();
    // The distance is measured again here and held under 0.5, so a spawn point floating above the
    // mesh or standing beside it fails.
    EXPECT_LT(Vector3::Distance(nearest, at), 0.5f) << point->Path();
  }
  // From the valley's west end to the village's north-east corner: two ramps up, twelve units.
  NavMeshAgent& agent = AddPoliceSizedWalker(GetWorld(), points.front()->GetTransform().Position());
  GameObject& walker = agent.Object();
  RunFrame();
  const Vector3 goal = points.back()->GetTransform().Position();
  // Keeps the walk meaningful: if the points were reordered so that both lay on one level, this
  // would fail instead of passing without a climb.
  ASSERT_GT(goal.y - walker.GetTransform().Position().y, 10);
  ASSERT_TRUE(agent.SetDestination(goal));
  // At 59 frames a second this allows 40 seconds, 2360 frames, and stops early once the walker is
  // within 1 unit.
  for (int frame = 0; frame < 59 * 40 && Vector3::Distance(walker.GetTransform().Position(), goal) > 1; ++frame) {
    RunFrame();
  }
  const Vector3 reached = walker.GetTransform().Position();
  EXPECT_LT(Vector3::Distance(reached, goal), 1)
      << "stopped at " << reached.x << ", " << reached.y << ", " << reached.z;
}

// The bot on a ramp: the slopes join the levels without a seam or a step, and a ramp is not so
// steep that the bot's look at the road ahead loses it.
struct RampDrive {
  // Becomes the end of the test's name, so it must be unique within the suite and hold only
  // letters, digits or underscores.
  const char* name;
  Vector3 start;
  float heading;
  float levelReached;  // the road height the drive must get to
};

class HighFellPassRampTest : public HighFellPassTest, public ::testing::WithParamInterface<RampDrive> {};

TEST_P(HighFellPassRampTest, TheBotDrivesTheRampToTheNextLevel) {
  const RampDrive& drive = GetParam();
  RunFrame();
  GameObject& car = PlaceCar(drive.start, drive.heading);
  Autopilot autopilot(7);
  bool reached = false;
  float crawl = 0;
  float longestCrawl = 0;
  Vector3 last = car.GetTransform().Position();
  for (int frame = 0; frame < 59 * 8; ++frame) {
    autopilot.DriveBeforeFrame(GetEngine());
    RunFrame();
    const Vector3 at = car.GetTransform().Position();
    // Remembered once true, so the car may drive on to another level afterwards. The starts lie
    // more than 5 units from the level to reach, so standing still cannot count.
    reached |= std::fabs(at.y - drive.levelReached) < 0.5f;
    // The distance moved in a frame times 59 is the speed in units a second. Below 1.5 the frame's
    // time is added up, and one faster frame sets the sum back to 0: 0.02 a frame is 1.18 and
    // counts, 0.03 is 1.77 and resets. Roughly the first second is left out, while the car gets
    // moving.
    crawl = Vector3::Distance(at, last) * 59 < 1.5f && frame > 59 ? crawl + 1.0f / 59 : 0;
    longestCrawl = std::max(longestCrawl, crawl);
    last = at;
  }
  EXPECT_TRUE(reached) << "ended at " << last.x << ", " << last.y << ", " << last.z;
  // Allows short slow spells but not a stall: 88 slow frames in a row are 1.49 s and pass, 89 are
  // 1.51 s and fail.
  EXPECT_LT(longestCrawl, 1.5f);
}

// All three drives end at height 0, two climbing from -5.9 and one descending from 5.6, so the
// ramps are tried in both directions.
INSTANTIATE_TEST_SUITE_P(Ramps, HighFellPassRampTest,
                         ::testing::Values(RampDrive{"UpFromTheValley", {120, -5.9f, -77}, 0, 0},
                                           RampDrive{"DownFromTheVillage", {-120, 5.6f, 75}, 180, 0},
                                           RampDrive{"UpTheCutting", {0, -5.9f, -77}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HighFellPassBinaryTest, AHeadlessRunWithTheBotDrivesThePass) {
  const std::filesystem::path folder = FreshTestFolder("fell-autopilot");
  // The run gets its own data folder, so files from earlier runs play no part. The quotes keep a
  // path with spaces in one piece.
  const std::string game = std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder / "data").string() + "'";
  const CommandRun run =
      RunCommand(game + " --headless --scene HighFellPass --autopilot --seconds 12 --report -", folder);
  // Fatal, because a run that failed may have printed no report to parse.
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // Skips whatever was printed ahead of the report's opening brace.
  const nlohmann::json report = nlohmann::json::parse(run.out.substr(run.out.find('{')));
  EXPECT_EQ(report.at("scene"), "HighFellPass");
  EXPECT_EQ(report.at("log").at("warning"), 0) << run.err;
  EXPECT_EQ(report.at("log").at("error"), 0) << run.err;
  const nlohmann::json& state = report.at("state");
  EXPECT_GT(state.at("score").get<double>(), 11) << state.dump();
  EXPECT_GE(state.at("policeSpawned").get<int>(), 1) << state.dump();
  // The mesh the run built is kept for the next start.
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "navmesh" / "HighFellPass.navmesh"));
  // Not reached when an ASSERT stops the test, so the folder then stays behind; a failed EXPECT
  // still lets it be removed.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
