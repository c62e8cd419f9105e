/*
 * Lets the Autopilot drive through the city and judges the drive by what the car and the input
 * did, then checks the bot's switch on the command line and in the game binary. In the driving
 * tests a car is placed or taken from the player spawner, and Drive runs the frames: the bot sets
 * its input, CheckInput compares that input with the bot's decision, and only then does the frame
 * run. Drive sums the frames up in a DriveTrace, whose limits each test sets for itself. Tests
 * that drive several seeds rebuild the whole scene between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "autopilot/Autopilot.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "police/PoliceSpawner.h"
#include "tests/support/CommandRun.h"
#include "tests/support/PointerCar.h"
#include "tests/support/ShippedGameScene.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

constexpr float kCityHalfWidth = 127;  // inside the boundary wall

// What a drive looked like, frame by frame.
struct DriveTrace {
  float pathLength = 0;
  // The longest unbroken stretch; a single faster frame starts the count again.
  float longestCrawl = 0;  // seconds below 1.5 units per second, after the first second
  float lowestUp = 1;      // the vehicle's up axis, world y; 1 is upright
  int framesOffGround = 0;
  int framesOutside = 0;
  int framesWrongInput = 0;  // the pointer did not say what the bot decided
  // Describes only the first mismatch, for the failure message; the count covers them all.
  std::string firstWrongInput;
  Vector3 end;
};

// The city with a test car instead of the catalogue's vehicle, at the player spawner's pose or one
// a test gives; the player spawner names it, as boarding would.
class AutopilotTest : public ShippedGameScene {
 protected:
  // The type is registered anew for each engine, after the base class has set the engine up and
  // before a test places a car.
  void SetUp() override {
    ShippedGameScene::SetUp();
    GetEngine().GetTypes().Register<PointerCar>("PointerCar");
  }

  // Heading 0 faces along +z, which the tests call north.
  GameObject& PlaceCar(Vector3 position, float headingDegrees) {
    return PointerCar::Place(GetEngine(), position, headingDegrees);
  }

  DriveTrace Drive(Autopilot& autopilot, GameObject& car, double seconds) {
    DriveTrace trace;
    Vector3 last = car.GetTransform().Position();
    float crawl = 0;
    // A mask has one bit per layer, so the ray below meets nothing but the drivable layer.
    const LayerMask ground{1u << GetEngine().GetContent().LayerIndex("Drivable")};
    // A frame counts as 1/59 of a second, and the half rounds to the nearest whole frame: 30
    // seconds make 1770 frames, 5 seconds make 295.
    const int frames = static_cast<int>(seconds * 59 + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
      // The order matters: the input has to be set before the frame that reads it, and it is
      // checked before that frame can change it.
      autopilot.DriveBeforeFrame(GetEngine());
      CheckInput(autopilot, trace);
      RunFrame();
      const Transform& transform = car.GetTransform();
      const Vector3 position = transform.Position();
      // Height is left out, so bouncing or falling on the spot does not pass for driving.
      const float step = Vector3::Distance(Vector3{position.x, 0, position.z}, Vector3{last.x, 0, last.z});
      trace.pathLength += step;
      // A step under about 0.025 units is a crawl, as 0.025 times 59 is just below 1.5. Frames 0
      // to 59 are exempt, which gives a car time to pull away from standstill.
      crawl = step * 59 < 1.5f && frame > 59 ? crawl + 1.0f / 59 : 0;
      trace.longestCrawl = std::max(trace.longestCrawl, crawl);
      trace.lowestUp = std::min(trace.lowestUp, transform.Up().y);
      RaycastHit hit;
      // The ray starts 1 above the car's position and is 3 long, so it finds ground down to 2
      // below that position. Only whether it hits counts; the hit itself is not used.
      if (!GetEngine().GetPhysics().Raycast(position + Vector3{0, 1, 0}, Vector3::Down(), 3, ground, hit)) {
        ++trace.framesOffGround;
      }
      if (std::fabs(position.x) > kCityHalfWidth || std::fabs(position.z) > kCityHalfWidth) ++trace.framesOutside;
      last = position;
    }
    trace.end = car.GetTransform().Position();
    return trace;
  }

  // A held pointer on the left half steers left, on the right half right, below the top band.
  void CheckInput(const Autopilot& autopilot, DriveTrace& trace) {
    const Input& input = GetEngine().GetInput();
    const Vector3 at = input.PointerPosition();
    const float half = static_cast<float>(input.ScreenWidth() / 2);
    const bool belowBand = at.y < static_cast<float>(input.ScreenHeight() - 200);
    bool right = false;
    // A pointer exactly on the middle line counts as wrong for either side, and going straight
    // requires the pointer to be up.
    switch (autopilot.SteerHeld()) {
      case -1:
        right = input.IsPointerHeld() && belowBand && at.x < half;
        break;
      case 1:
        right = input.IsPointerHeld() && belowBand && at.x > half;
        break;
      default:
        right = !input.IsPointerHeld();
    }
    // Steering and brake must both agree: Space held while the bot is not braking is as wrong as
    // Space missing while it is.
    right = right && input.IsKeyHeld("Space") == autopilot.BrakeHeld();
    // The counter goes up only on a wrong frame, and its old value of 0 marks the first one.
    if (!right && trace.framesWrongInput++ == 0) {
      trace.firstWrongInput =
          "steer " + std::to_string(autopilot.SteerHeld()) + " with the pointer " +
          (input.IsPointerHeld() ? "held at " + std::to_string(at.x) + ", " + std::to_string(at.y) : "up");
    }
  }
};

TEST_F(AutopilotTest, DrivesTheCityForHalfAMinuteOnTheRoadsWithoutGettingStuck) {
  GameObject& car = PlaceCar({3.5f, 0.1f, -30}, 0);
  Autopilot autopilot(1);
  const DriveTrace trace = Drive(autopilot, car, 30);
  EXPECT_GT(trace.pathLength, 300) << "ended at " << trace.end.x << ", " << trace.end.z;
  // Crawling is measured besides distance because a car could cover 300 units and still be stuck
  // for a while on the way.
  EXPECT_LT(trace.longestCrawl, 2) << "ended at " << trace.end.x << ", " << trace.end.z;
  EXPECT_GT(trace.lowestUp, 0.8f);
  EXPECT_EQ(trace.framesOffGround, 0);
  EXPECT_EQ(trace.framesOutside, 0);
  EXPECT_EQ(trace.framesWrongInput, 0) << trace.firstWrongInput;
}

TEST_F(AutopilotTest, DrivesTheCataloguesVehicleForHalfAMinuteInTheEmptyCity) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // gtest has already set up the fixture once, so each seed, the first included, tears that
    // scene down before building a fresh one. References into the old scene must not be carried
    // over, which is why the car is looked up inside the loop.
    TearDown();
    SetUp();
    // The player's vehicle is looked for only after a first frame has run.
    RunFrame();
    ASSERT_TRUE(PlayerSpawner::instance && PlayerSpawner::instance->player);
    ASSERT_TRUE(PoliceSpawner::instance);
    PoliceSpawner::instance->numberOfCarsToSpawn = 0;  // the city without its police
    GameObject& car = *PlayerSpawner::instance->player;
    Autopilot autopilot(seed);
    const float scoreBefore = LevelManager::Instance->score;
    const DriveTrace trace = Drive(autopilot, car, 30);
    // The score grows by about one a second, so 30 seconds of survival must add more than 29.
    EXPECT_GT(LevelManager::Instance->score, scoreBefore + 29);
    EXPECT_FALSE(GameManager::instance->dead);
    EXPECT_GT(trace.pathLength, 200) << "ended at " << trace.end.x << ", " << trace.end.z;
    EXPECT_LT(trace.longestCrawl, 2) << "ended at " << trace.end.x << ", " << trace.end.z;
    EXPECT_GT(trace.lowestUp, 0.7f);
    EXPECT_EQ(trace.framesOffGround, 0);
    EXPECT_EQ(trace.framesOutside, 0);
    EXPECT_EQ(trace.framesWrongInput, 0) << trace.firstWrongInput;
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
}

TEST_F(AutopilotTest, TurnsOntoTheEdgeRoadAtTheCitysEnd) {
  // Northbound on the central avenue, 13 short of the T-junction with the northern edge road.
  GameObject& car = PlaceCar({3.5f, 0.1f, 95}, 0);
  Autopilot autopilot(3);
  const DriveTrace trace = Drive(autopilot, car, 5);
  // The edge road runs at z 108, and the car may end up to 7 to either side of it. The absolute x
  // accepts a left turn as well as a right one, while a car that had not turned would still be
  // near x 3.5.
  EXPECT_LT(std::fabs(trace.end.z - 108), 7) << "ended at " << trace.end.x << ", " << trace.end.z;
  EXPECT_GT(std::fabs(trace.end.x), 20) << "ended at " << trace.end.x << ", " << trace.end.z;
  EXPECT_LT(trace.longestCrawl, 1);
}

TEST_F(AutopilotTest, TurnsOutOfAHeadOnStopAgainstABuilding) {
  // On the pavement, nose to the south face of the tower in the block south-east of the centre.
  GameObject& car = PlaceCar({27, 0.3f, -39.8f}, 0);
  Autopilot autopilot(5);
  const Vector3 start = car.GetTransform().Position();
  const DriveTrace trace = Drive(autopilot, car, 6);
  // Distance from the start is used here, not path length, so shuffling back and forth at the wall
  // would not pass.
  EXPECT_GT(Vector3::Distance(trace.end, start), 20) << "ended at " << trace.end.x << ", " << trace.end.z;
  EXPECT_LT(trace.longestCrawl, 2.5f);
}

TEST_F(AutopilotTest, TheSameSeedDrivesTheSameWayAndAnotherSeedAnotherWay) {
  // Returns the end position by value, so it outlives the scene that the next call tears down.
  auto endOf = [this](std::uint64_t seed) {
    TearDown();
    SetUp();
    GameObject& car = PlaceCar({3.5f, 0.1f, -30}, 0);
    Autopilot autopilot(seed);
    return Drive(autopilot, car, 14).end;
  };
  const Vector3 first = endOf(11);
  const Vector3 again = endOf(11);
  // Equality is exact: the same seed in a rebuilt scene must repeat the drive to the last bit.
  EXPECT_EQ(first.x, again.x);
  EXPECT_EQ(first.z, again.z);
  bool anyOther = false;
  // One of the three seeds ending more than 5 units away is enough, since different seeds may
  // still happen to choose the same turns.
  for (std::uint64_t seed : {12u, 13u, 14u}) anyOther |= Vector3::Distance(endOf(seed), first) > 5;
  EXPECT_TRUE(anyOther) << "every seed ended at " << first.x << ", " << first.z;
}

TEST(AutopilotBinaryTest, AHeadlessRunWithTheBotReportsARunStillGoing) {
  const std::filesystem::path folder = FreshTestFolder("autopilot");
  const std::string game = std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder / "data").string() + "'";
  const CommandRun run = RunCommand(game + " --headless --scene GameScene --autopilot --seconds 20 --report -", folder);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // Parsing starts at the first brace, so text printed ahead of the report does no harm.
  const nlohmann::json state = nlohmann::json::parse(run.out.substr(run.out.find('{'))).at("state");
  // 20 seconds of game should score 20, within 0.05; a run that ended early would have stopped
  // short of that.
  EXPECT_NEAR(state.at("score").get<double>(), 20, 0.05) << state.dump();
  EXPECT_FALSE(state.at("dead").get<bool>());
  EXPECT_TRUE(state.at("inCar").get<bool>());
  // A bot and an input script would both drive the controls, so the binary must refuse the pair
  // with status 2 and name both switches.
  const CommandRun refused = RunCommand(game + " --headless --autopilot --input moves.txt", folder);
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.err.find("--autopilot and --input"), std::string::npos) << refused.err;
  std::filesystem::remove_all(folder);
}

TEST(AutopilotCommandLineTest, AutopilotIsASwitchThatCannotBeCombinedWithAScript) {
  std::vector<std::string_view> alone = {"--autopilot", "--headless"};
  const CommandLineResult parsed = ParseCommandLine(alone);
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->autopilot);
  std::vector<std::string_view> both = {"--autopilot", "--input", "moves.txt"};
  const CommandLineResult refused = ParseCommandLine(both);
  EXPECT_FALSE(refused.options);
  EXPECT_NE(refused.error.find("--autopilot"), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find("--input"), std::string::npos) << refused.error;
  // It is a plain switch, so giving it a value is an error too.
  std::vector<std::string_view> valued = {"--autopilot=1"};
  EXPECT_FALSE(ParseCommandLine(valued).options);
  EXPECT_NE(UsageText().find("--autopilot"), std::string::npos);
}

}  // namespace
}  // namespace ravelmoor::testing
