/*
 * Exercises the two modes of a police vehicle: the approach, where AI_Test steers a NavMeshAgent,
 * and the chase, where AI_Police drives a Rigidbody. Each test assembles a scene as JSON text,
 * loads it through the fixture, puts the vehicle in the mode it needs and steps frames of 0.02 s
 * or calls the driver by hand. The enabled flags of the three components say which mode is on, so
 * the helpers set and check them together. A chase needs a frame after it is switched on before
 * its figures are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/GameTypes.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailEmitter.h"
#include "police/AI_Police.h"
#include "police/AI_Test.h"
#include "police/PoliceSpawner.h"
#include "tests/support/EngineFixture.h"
#include "vehicles/CarController.h"

namespace ravelmoor::testing {
namespace {

constexpr float kRideHeight = 0.71f;  // where the probe's springs hold its origin over the ground

std::string Show(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Tests fill this with designated initialisers, which C++ accepts only in declaration order, so
// moving a field here breaks calls that name several.
struct DriverScene {
  const char* difficulty = "Medium";
  bool targetInCar = true;  // the target carries a CarController with maxSpeed 40, acceleration 30
  std::string target = "[0, 0.71, 0]";
  std::string extra;  // police vehicles and whatever else a test needs
  int groundSize = 400;
};

// Flat walkable ground with a navigation mesh, the game state and a target that the player spawner
// names; police vehicles are copies of the PoliceDriverProbe template.
std::string Scene(const DriverScene& scene) {
  const std::string targetCar =
      scene.targetInCar
          ? R"(, "components": [{"type": "CarController", "parked": true, "maxSpeed": 40, "acceleration": 30}])"
          : "";
  return R"({"objects": [
    {"name": "Ground", "layer": "Drivable", "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [)" +
         std::to_string(scene.groundSize) + ", 1, " + std::to_string(scene.groundSize) + R"(]}]},
    {"name": "Navigation", "components": [{"type": "NavMeshSettings", "agentRadius": 1, "cellSize": 1}]},
    {"name": "GameManager", "components": [{"type": "GameManager", "gameDifficulty": ")" +
         std::string(scene.difficulty) + R"("}]},
    {"name": "Target", "position": )" +
         scene.target + targetCar + R"(},
    {"name": "PlayerSpawner", "components": [{"type": "PlayerSpawner", "player": "Target"}]})" +
         scene.extra + "]}";
}

// Begins with a comma so that it can follow the last fixed object of the scene, and so that
// several calls can be joined with +. The heading is a turn about y in degrees: 0 looks along +z,
// -90 along -x.
std::string Police(const std::string& name, const std::string& position, float heading = 0) {
  return R"(, {"name": ")" + name + R"(", "template": "PoliceDriverProbe", "position": )" + position +
         R"(, "rotation": [0, )" + std::to_string(heading) + ", 0]}";
}

class PoliceDriverTest : public EngineFixture {
 protected:
  // The scene text names components by type, so the game's types have to be registered before the
  // first Load.
  PoliceDriverTest() { RegisterGameTypes(GetEngine()); }

  void Load(const DriverScene& scene) { ASSERT_TRUE(LoadScene(Scene(scene))) << (errors.empty() ? "" : errors.back()); }
  // What the approach mode does when it comes within 30.
  static void SwitchToChase(GameObject& police) {
    police.GetComponent<AI_Police>()->SetEnabled(true);
    police.GetComponent<NavMeshAgent>()->SetEnabled(false);
    police.GetComponent<AI_Test>()->SetEnabled(false);
  }
  static bool InChase(const GameObject& police) {
    return police.GetComponent<AI_Police>()->IsEnabled() && !police.GetComponent<AI_Test>()->IsEnabled() &&
           !police.GetComponent<NavMeshAgent>()->IsEnabled();
  }
  static bool InApproach(const GameObject& police) {
    return !police.GetComponent<AI_Police>()->IsEnabled() && police.GetComponent<AI_Test>()->IsEnabled() &&
           police.GetComponent<NavMeshAgent>()->IsEnabled();
  }
  // Frames until the vehicle has switched to chase mode; false if it never did within `seconds`.
  bool RunUntilChase(const GameObject& police, double seconds) {
    // The limit is counted in frames of 0.02 s, so 10 s gives 500. The mode is looked at after
    // each frame, not before the first.
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02); ++frame) {
      RunFrames(1);
      if (InChase(police)) return true;
    }
    return false;
  }
  GameManager& Game() { return *GameManager::instance.Get(); }
  Vector3 PositionOf(std::string_view name) { return Find(name).GetTransform().Position(); }
};

// An offset from the vehicle at `degrees` right of its nose (+z), exact for dead ahead and behind.
Vector3 Around(float degrees, float distance) {
  if (degrees == 0) return {0, 0, distance};
  // The sine of pi in float is not exactly zero, so the formula below would put the point a hair
  // to one side. The turn direction hangs on that side, and the rows at 180 degrees and beyond 5
  // expect a steer of 1.
  if (degrees == 180) return {0, 0, -distance};
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  return {distance * std::sin(radians), 0, distance * std::cos(radians)};
}

struct DecisionCase {
  const char* what;
  float degrees;  // where the aim point lies, right of the nose
  float distance;
  // Matters within 5 of the aim point, where the rows expect reverse at 12 and 10.5 but no
  // throttle at 8, and no steering in any of them.
  float forwardSpeed;
  // 1 is forward, -1 reverse, 0 neither. An aim point behind or beside at 8 expects reverse, but
  // one behind at 12 expects forward with full steer, so the vehicle comes round in a turn.
  float moveInput;
  float steerInput;
};

class DecisionTest : public PoliceDriverTest, public ::testing::WithParamInterface<DecisionCase> {};

// The aim point wanders along z every frame. The engine's random source is seeded, one draw is
// read off and the source seeded again, so the target can be set that far back and the decision
// aims exactly where the case says.
TEST_P(DecisionTest, SteersAndThrottlesByTheAngleToTheAimPoint) {
  const DecisionCase& decision = GetParam();
  Load({.extra = Police("Police", "[0, 0.71, 0]"), .groundSize = 40});
  GameObject& police = Find("Police");
  SwitchToChase(police);
  RunFrames(1);
  AI_Police& driver = *police.GetComponent<AI_Police>();
  // The frame just run may have moved the vehicle, so it goes back to the origin with its nose
  // along +z, the pose from which Around measures.
  police.GetTransform().SetPositionAndRotation({0, kRideHeight, 0}, Quaternion::Identity());
  police.GetComponent<Rigidbody>()->SetVelocity({0, 0, decision.forwardSpeed});
  // Has to follow SetVelocity and come before AI(), so that the decision sees the speed of the
  // case and not the one left by the frame.
  driver.CalculateCarVelocity();

  const Vector3 aim = Vector3{0, kRideHeight, 0} + Around(decision.degrees, decision.distance);
  Random& random = GetEngine().GetRandom();
  random.Seed(77);
  const float jitter = random.Range(-AI_Police::kJitter, AI_Police::kJitter);
  // Nothing may draw from this source between here and the draw inside AI(), or the driver's
  // offset would differ from the one just read. For a draw of j the target stands at aim z - j,
  // and the driver adds j back.
  random.Seed(77);
  Find("Target").GetTransform().SetPosition(aim - Vector3{0, 0, jitter});
  driver.AI();

  ASSERT_NEAR(Vector3::Distance(driver.targetPosition, aim), 0, 1e-4f) << Show(driver.targetPosition);
  EXPECT_EQ(driver.moveInput, decision.moveInput) << decision.what;
  EXPECT_EQ(driver.steerInput, decision.steerInput) << decision.what;
}

// The dead band reaches 15 degrees to the right but only 10 to the left.
INSTANTIATE_TEST_SUITE_P(
    Aims, DecisionTest,
    ::testing::Values(DecisionCase{"12 right", 12, 50, 0, 1, 0}, DecisionCase{"14.5 right", 14.5f, 50, 0, 1, 0},
                      DecisionCase{"16 right", 16, 50, 0, 1, 1}, DecisionCase{"9 left", -9, 50, 0, 1, 0},
                      DecisionCase{"11 left", -11, 50, 0, 1, -1}, DecisionCase{"12 left", -12, 50, 0, 1, -1},
                      DecisionCase{"dead ahead", 0, 50, 0, 1, 0}, DecisionCase{"behind at 8", 180, 8, 0, -1, 1},
                      DecisionCase{"behind at 12", 180, 12, 0, 1, 1},
                      DecisionCase{"behind and left at 8", -170, 8, 0, -1, -1},
                      DecisionCase{"beside on the right at 8", 90, 8, 0, -1, 1},
                      DecisionCase{"within 5, fast", 30, 4, 12, -1, 0}, DecisionCase{"within 5, slow", 30, 4, 8, 0, 0},
                      DecisionCase{"within 5 behind, fast", 180, 4.5f, 10.5f, -1, 0}));

TEST_F(PoliceDriverTest, TheAimWandersUpToFiveAlongZEveryFrame) {
  // The target stands 200 away so that the vehicle cannot reach it: 200 frames are 4 s, and at the
  // Medium top speed of 35 that is 140 at most.
  Load({.target = "[0, 0.71, 200]", .extra = Police("Police", "[0, 0.71, 0]")});
  GameObject& police = Find("Police");
  SwitchToChase(police);
  const AI_Police& driver = *police.GetComponent<AI_Police>();
  float lowest = 5;
  float highest = -5;
  int repeats = 0;
  float last = 0;
  for (int frame = 0; frame < 200; ++frame) {
    RunFrames(1);
    const Vector3 offset = driver.targetPosition - PositionOf("Target");
    ASSERT_EQ(offset.x, 0) << "frame " << frame;
    ASSERT_EQ(offset.y, 0) << "frame " << frame;
    lowest = std::min(lowest, offset.z);
    highest = std::max(highest, offset.z);
    repeats += frame > 0 && offset.z == last;
    last = offset.z;
  }
  EXPECT_GE(lowest, -5);
  EXPECT_LE(highest, 5);
  // With even draws over a width of 10, the chance that none of 200 falls in the lowest tenth is
  // 0.9 to the power 200, under one in a billion. The same goes for the highest tenth.
  EXPECT_LT(lowest, -4) << "drawn over the whole range";
  EXPECT_GT(highest, 4);
  EXPECT_EQ(repeats, 0) << "drawn anew every frame";
}

struct DifficultyCase {
  const char* difficulty;
  bool targetInCar;  // against maxSpeed 40 and acceleration 30; the probe's own are 9 and 7
  // Expected once the chase has started. Against a car of 40 and 30, Easy gives 10 and 5 less,
  // Medium 5 and 2.5 less, Hard the same, and None leaves the probe's 9 and 7. On foot only Hard
  // changes them, to 22 and 22.
  float maxSpeed;
  float acceleration;
};

class DifficultyTest : public PoliceDriverTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyTest, TheChaseMatchesThePlayersVehicle) {
  const DifficultyCase& level = GetParam();
  Load({.difficulty = level.difficulty,
        .targetInCar = level.targetInCar,
        .extra = Police("Police", "[0, 0.71, -10]"),
        .groundSize = 40});
  GameObject& police = Find("Police");
  SwitchToChase(police);
  RunFrames(1);
  const AI_Police& driver = *police.GetComponent<AI_Police>();
  EXPECT_FLOAT_EQ(driver.maxSpeed, level.maxSpeed) << level.difficulty << (level.targetInCar ? "" : " on foot");
  EXPECT_FLOAT_EQ(driver.acceleration, level.acceleration) << level.difficulty << (level.targetInCar ? "" : " on foot");
}

INSTANTIATE_TEST_SUITE_P(Levels, DifficultyTest,
                         ::testing::Values(DifficultyCase{"None", true, 9, 7}, DifficultyCase{"Easy", true, 30, 25},
                                           DifficultyCase{"Medium", true, 35, 27.5f},
                                           DifficultyCase{"Hard", true, 40, 30}, DifficultyCase{"Hard", false, 22, 22},
                                           DifficultyCase{"Easy", false, 9, 7}, DifficultyCase{"Medium", false, 9, 7},
                                           DifficultyCase{"None", false, 9, 7}));

// A far target's small moves change no route: the path is planned again once the target has
// gone a tenth of the way since the last plan, or a quarter second later.
TEST_F(PoliceDriverTest, TheApproachPlansAgainWhenThePlayerHasMovedFarEnoughOrAfterAQuarterSecond) {
  // From (-60, -80) to the target at the origin is exactly 100, so the moves below read as
  // percentages and the replanning distance is 10.
  Load({.extra = Police("Approacher", "[-60, 0.71, -80]")});
  RunFrames(2);
  const NavMeshAgent& agent = *Find("Approacher").GetComponent<NavMeshAgent>();
  Transform& target = Find("Target").GetTransform();
  ASSERT_TRUE(agent.hasPath());
  const Vector3 planned = agent.destination();
  EXPECT_LT(Vector3::Distance(planned, target.Position()), 1e-4f);

  target.SetPosition(planned + Vector3{2, 0, 0});  // a fiftieth of the way
  RunFrames(1);
  EXPECT_LT(Vector3::Distance(agent.destination(), planned), 1e-4f) << Show(agent.destination());

  target.SetPosition(planned + Vector3{20, 0, 0});  // a fifth
  RunFrames(1);
  EXPECT_LT(Vector3::Distance(agent.destination(), target.Position()), 1e-4f) << Show(agent.destination());

  const Vector3 replanned = agent.destination();
  // The target is now about 113 away, so a move of 2 stays far below a tenth of that and only the
  // elapsed time can cause the next plan.
  target.SetPosition(replanned + Vector3{0, 0, 2});
  // Stops short of the time limit, and the two frames after the check carry on to it, so the pair
  // brackets the moment of the timed plan.
  RunFrames(AI_Test::kRetargetFrames - 2);
  EXPECT_LT(Vector3::Distance(agent.destination(), replanned), 1e-4f) << "planned again too soon";
  RunFrames(2);
  EXPECT_LT(Vector3::Distance(agent.destination(), target.Position()), 1e-4f) << Show(agent.destination());
}

TEST_F(PoliceDriverTest, APauseStopsTheAgentAndFreezesTheChaseAndBothResume) {
  // The approacher starts about 190 from the target, the chaser 80 with its nose towards it. In
  // the 2 s before the pause the chaser covers about 55 at best with its acceleration of 27.5, so
  // both are still under way.
  Load({.target = "[0, 0.71, 100]",
        .extra = Police("Approacher", "[-60, 0.71, -80]") + Police("Chaser", "[80, 0.71, 100]", -90)});
  GameObject& chaser = Find("Chaser");
  SwitchToChase(chaser);
  RunFrames(100);
  // Both have to be moving before the pause, or standing still afterwards would prove nothing.
  ASSERT_TRUE(InApproach(Find("Approacher")));
  ASSERT_GT(Find("Approacher").GetComponent<NavMeshAgent>()->velocity().Length(), 5);
  ASSERT_GT(chaser.GetComponent<Rigidbody>()->velocity().Length(), 3);

  Game().paused = true;
  RunFrames(75);  // the agent slows to a stop at its acceleration
  const Vector3 approacherHeld = PositionOf("Approacher");
  const Vector3 chaserHeld = PositionOf("Chaser");
  RunFrames(50);
  EXPECT_LT(Vector3::Distance(PositionOf("Approacher"), approacherHeld), 0.05f);
  EXPECT_LT(Vector3::Distance(PositionOf("Chaser"), chaserHeld), 1e-4f);
  EXPECT_TRUE(chaser.GetComponent<Rigidbody>()->isKinematic);

  Game().paused = false;
  RunFrames(50);
  EXPECT_GT(Vector3::Distance(PositionOf("Approacher"), approacherHeld), 2);
  EXPECT_GT(Vector3::Distance(PositionOf("Chaser"), chaserHeld), 1);
  EXPECT_FALSE(chaser.GetComponent<Rigidbody>()->isKinematic);
}

TEST_F(PoliceDriverTest, ThePlayersDeathHoldsTheChaseButNotTheApproach) {
  Load({.target = "[0, 0.71, 100]",
        .extra = Police("Approacher", "[-60, 0.71, -80]") + Police("Chaser", "[80, 0.71, 100]", -90)});
  GameObject& chaser = Find("Chaser");
  SwitchToChase(chaser);
  RunFrames(100);
  Game().dead = true;
  RunFrames(1);
  const AI_Police& driver = *chaser.GetComponent<AI_Police>();
  EXPECT_EQ(driver.moveInput, 0);
  EXPECT_EQ(driver.steerInput, 0);
  EXPECT_TRUE(chaser.GetComponent<Rigidbody>()->isKinematic);
  const Vector3 approacherThen = PositionOf("Approacher");
  const Vector3 chaserThen = PositionOf("Chaser");
  RunFrames(50);
  EXPECT_LT(Vector3::Distance(PositionOf("Chaser"), chaserThen), 1e-4f);
  EXPECT_GT(Vector3::Distance(PositionOf("Approacher"), approacherThen), 5) << "approach ignores the death";
}

TEST_F(PoliceDriverTest, AVehicleWreckedInTheChaseComesBackInApproachFacingThePlayerWithItsFirstDifficulty) {
  // The pool holds a single copy, so a second spawn has to return the same object. The 1000 s
  // interval keeps the timer out of the way, and vehicles enter only through SpawnCar().
  Load(
      {.target = "[0, 0.71, 0]", .extra = R"(, {"name": "Pools", "components": [{"type": "PoolManager", "poolObjects": [
          {"objectName": "PoliceCar", "poolAmount": 1, "objectTemplate": "PoliceDriverProbe"}]}]},
        {"name": "Spawner", "components": [{"type": "PoliceSpawner", "numberOfCarsToSpawn": 3,
          "policeSpawnTime": 1000, "spawnPoints": ["Gate"]}]},
        {"name": "Gate", "position": [0, 0, -60]})"});
  RunFrames(1);
  PoliceSpawner& spawner = *PoliceSpawner::instance.Get();
  spawner.SpawnCar();
  ASSERT_EQ(spawner.policeCars.size(), 1u);
  GameObject& police = *spawner.policeCars[0];
  ASSERT_TRUE(InApproach(police));
  ASSERT_TRUE(RunUntilChase(police, 10)) << "still at " << Show(police.GetTransform().Position());
  RunFrames(1);
  AI_Police& driver = *police.GetComponent<AI_Police>();
  const auto marksShowing = [&driver] {
    return driver.skidMarks[0]->Object().IsActiveSelf() && driver.skidMarks[1]->Object().IsActiveSelf();
  };
  EXPECT_TRUE(marksShowing());
  EXPECT_FLOAT_EQ(driver.maxSpeed, 35);
  EXPECT_FLOAT_EQ(driver.acceleration, 27.5f);

  // Later changes to the game and the player's vehicle do not reach a vehicle that has started.
  Game().gameDifficulty = GameDifficulty::Hard;
  // Starting afresh on Hard against this car would give 12 and 30, so finding 35 and 27.5 again at
  // the end shows that the first figures were kept.
  Find("Target").GetComponent<CarController>()->maxSpeed = 12;
  spawner.RemoveGOfromList(police);
  police.SetActive(false);
  EXPECT_TRUE(InApproach(police));
  EXPECT_EQ(police.GetTransform().Rotation(), Quaternion::Identity());
  EXPECT_FALSE(driver.skidMarks[0]->Object().IsActiveSelf());
  EXPECT_FALSE(driver.skidMarks[1]->Object().IsActiveSelf());

  // About 57 from the gate, so outside the 30 at which the approach hands over, and at 45 degrees
  // to it, so that the identity rotation left by the put-away cannot pass for the right facing.
  Find("Target").GetTransform().SetPosition({40, kRideHeight, -20});
  spawner.SpawnCar();
  ASSERT_EQ(spawner.policeCars.size(), 1u);
  ASSERT_EQ(spawner.policeCars[0].Get(), &police);
  EXPECT_TRUE(InApproach(police));
  // The spawner sets the vehicle 0.8 above the gate, so the nose dips slightly towards the lower
  // target: about (0.707, -0.002, 0.707).
  const Vector3 facing = (Vector3{40, kRideHeight, -20} - Vector3{0, 0.8f, -60}).Normalized();
  EXPECT_NEAR(Vector3::Distance(police.GetTransform().Forward(), facing), 0, 1e-4f)
      << Show(police.GetTransform().Forward());
  ASSERT_TRUE(RunUntilChase(police, 10)) << "still at " << Show(police.GetTransform().Position());
  EXPECT_TRUE(marksShowing());
  EXPECT_FLOAT_EQ(driver.maxSpeed, 35);
  EXPECT_FLOAT_EQ(driver.acceleration, 27.5f);
}

// A chase switched on and the vehicle put away before the chase ever started (its Start looks
// up the parts the put-away needs): the vehicle still goes back to approach mode.
TEST_F(PoliceDriverTest, AChaseThatNeverStartedStillHandsBackToTheApproach) {
  // The heading of 30 makes the return to the identity rotation visible.
  Load({.extra = Police("Police", "[0, 0.71, -20]", 30), .groundSize = 60});
  GameObject& police = Find("Police");
  SwitchToChase(police);
  police.SetActive(false);
  EXPECT_TRUE(InApproach(police));
  EXPECT_EQ(police.GetTransform().Rotation(), Quaternion::Identity());
  police.SetActive(true);
  ASSERT_TRUE(RunUntilChase(police, 1)) << "20 from the target, the approach hands over at once";
  RunFrames(1);
  EXPECT_EQ(police.GetComponent<AI_Police>()->targetPositionTransform.Get(), &Find("Target"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace ravelmoor::testing
