#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "police/HeliBomb.h"
#include "police/Helicopter.h"
#include "police/HelicopterRaptor.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

constexpr double kStep = 0.02;  // one frame is one physics step in these tests

// A player at the origin (reached through the player spawner, as in a run) and one helicopter.
std::string HeliScene(const std::string& heliFields, Vector3 heliPosition = {0, 15, 0}) {
  return R"({ "objects": [
    { "name": "Player" },
    { "name": "Spawner", "components": [ { "type": "PlayerSpawner", "player": "Player" } ] },
    { "name": "Heli", "position": [)" +
         std::to_string(heliPosition.x) + "," + std::to_string(heliPosition.y) + "," + std::to_string(heliPosition.z) +
         R"(], "components": [ { "type": "Helicopter", )" + heliFields + R"( } ] }
  ] })";
}

class HelicopterTest : public EngineFixture {
 protected:
  HelicopterTest() {
    RegisterGameTypes(GetEngine());
    GetEngine().GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Info && message == "Rocket by heli launched") attackFrames.push_back(frame);
    });
  }
  Helicopter& Heli() { return *Find("Heli").GetComponent<Helicopter>(); }
  Transform& HeliTransform() { return Find("Heli").GetTransform(); }
  Transform& PlayerTransform() { return Find("Player").GetTransform(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      RunFrames(1, kStep);
    }
  }

  int frame = 0;
  std::vector<int> attackFrames;  // the frame (counted from 1) in which each attack was logged
};

TEST_F(HelicopterTest, FollowsThePlayerTheSpawnerNamesAtStartUp) {
  ASSERT_TRUE(LoadScene(HeliScene(R"("activeAI": true, "moveSpeed": 20, "Yoffset": 15)", {40, 15, 0})));
  Step();
  EXPECT_EQ(Heli().target.Get(), &Find("Player"));
  // 20 units a second toward (0, 15, 0): 0.4 in one step.
  EXPECT_NEAR(HeliTransform().Position().x, 39.6f, 1e-4f);
  EXPECT_NEAR(HeliTransform().Position().y, 15.0f, 1e-4f);
}

// With maxHeat 10 and the player always near: 10 s at the starting rate, then each interval
// the one before / 1.2, until the rate is capped at maxHeat / 2 and an attack comes every 2 s.
TEST_F(HelicopterTest, AttacksOnATimetableThatTightensToEveryTwoSeconds) {
  ASSERT_TRUE(LoadScene(HeliScene(R"("activeAI": true, "maxHeat": 10, "rotSpeed": 90)")));
  const std::vector<double> intervals{10, 8.333, 6.944, 5.787, 4.823, 4.019, 3.349, 2.791, 2.326, 2, 2, 2};
  double expected = 0;
  for (std::size_t attack = 0; attack < intervals.size(); ++attack) {
    expected += intervals[attack];
    while (attackFrames.size() <= attack && frame < 5000) Step();
    ASSERT_EQ(attackFrames.size(), attack + 1) << "no attack " << attack + 1 << " by " << frame * kStep << " s";
    // A meter crossing maxHeat within a step attacks at its end: up to one step late, each time.
    const double at = attackFrames[attack] * kStep;
    EXPECT_NEAR(at, expected, 0.021 * static_cast<double>(attack + 1)) << "attack " << attack + 1;
    if (attack > 0) {
      const double interval = (attackFrames[attack] - attackFrames[attack - 1]) * kStep;
      EXPECT_NEAR(interval, intervals[attack], 0.021) << "interval before attack " << attack + 1;
    }
    EXPECT_FLOAT_EQ(Heli().heat, 0.0f);
  }
  EXPECT_FLOAT_EQ(Heli().heatMultiplier, 5.0f);
}

TEST_F(HelicopterTest, AChargedMeterWaitsForThePlayerToComeWithinRange) {
  // Hovering still, 40 units above the player: charged at 10 s but out of range.
  ASSERT_TRUE(LoadScene(HeliScene(R"("activeAI": true, "maxHeat": 10, "Yoffset": 40)", {0, 40, 0})));
  Step(600);
  EXPECT_TRUE(attackFrames.empty());
  EXPECT_NEAR(Heli().heat, 12.0f, 0.01f) << "the meter goes on charging out of range";
  // The player climbs 1 unit a step toward it: the first step with the distance under 30 attacks.
  Heli().Yoffset = 0;
  Heli().moveSpeed = 0;
  int firstInRange = 0;
  for (int climb = 1; climb <= 15 && attackFrames.empty(); ++climb) {
    PlayerTransform().SetPosition({0, static_cast<float>(climb), 0});
    Step();
    if (firstInRange == 0 && 40.0f - static_cast<float>(climb) < Helicopter::kAttackRange) firstInRange = frame;
  }
  ASSERT_EQ(attackFrames.size(), 1u);
  EXPECT_EQ(attackFrames[0], firstInRange);
  EXPECT_EQ(firstInRange, 611) << "distance 29 at the eleventh climb";
}

struct FlightCase {
  Vector3 start;
  float moveSpeed;
  Vector3 expected;  // after one step, player at the origin, Yoffset 15
};

class HelicopterFlightTest : public HelicopterTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(HelicopterFlightTest, FliesStraightAtTheHoverPointAndStopsOnIt) {
  const FlightCase& c = GetParam();
  ASSERT_TRUE(
      LoadScene(HeliScene(R"("activeAI": true, "Yoffset": 15, "moveSpeed": )" + std::to_string(c.moveSpeed), c.start)));
  Step();
  const Vector3 at = HeliTransform().Position();
  EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << "from " << c.start.x << "," << c.start.y << "," << c.start.z;
  EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Steps, HelicopterFlightTest,
                         ::testing::Values(
                             // 0.02 × 50 = 1 unit along the 3-4-5 line toward (0, 15, 0).
                             FlightCase{{3, 19, 0}, 50, {2.4f, 18.2f, 0}},
                             // 0.02 × 500 = 10 overshoots a goal 5 away: it lands exactly on it.
                             FlightCase{{3, 19, 0}, 500, {0, 15, 0}},
                             // exactly the remaining distance
                             FlightCase{{0, 15, 1}, 50, {0, 15, 0}},
                             // already there
                             FlightCase{{0, 15, 0}, 50, {0, 15, 0}}));

TEST_F(HelicopterTest, TurnsOnlyAboutTheVerticalAtMostAtItsTurningSpeed) {
  // Hovering at the player's left and looking down at them: the heading to reach is 90° (+x).
  ASSERT_TRUE(LoadScene(HeliScene(R"("activeAI": true, "rotSpeed": 90, "Yoffset": 15)", {-20, 15, 0})));
  float previousYaw = 0;
  for (int stepIndex = 1; stepIndex <= 300; ++stepIndex) {
    Step();
    const Vector3 euler = HeliTransform().EulerAngles();
    EXPECT_NEAR(std::fmod(euler.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f) << "no pitch at step " << stepIndex;
    EXPECT_NEAR(std::fmod(euler.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f) << "no roll at step " << stepIndex;
    // 90°/s × 0.02 s = 1.8° a step at most. The heading to reach is not a unit rotation, so even
    // on it the measured angle stays above 0: it eases in on the heading instead of landing.
    const float turned = euler.y - previousYaw;
    EXPECT_LE(turned, 1.8f + 1e-3f) << "step " << stepIndex;
    EXPECT_GE(turned, 0.0f) << "step " << stepIndex;
    EXPECT_LE(euler.y, 90.0f + 1e-3f) << "step " << stepIndex;
    previousYaw = euler.y;
  }
  EXPECT_NEAR(previousYaw, 90.0f, 0.1f) << "it ends facing the player";
}

TEST_F(HelicopterTest, ClearingActiveAIFreezesItMeterIncludedUntilSetAgain) {
  ASSERT_TRUE(
      LoadScene(HeliScene(R"("activeAI": true, "moveSpeed": 20, "rotSpeed": 90, "maxHeat": 10)", {-20, 15, 0})));
  Step(50);
  Heli().activeAI = false;
  const Vector3 position = HeliTransform().Position();
  const Quaternion rotation = HeliTransform().Rotation();
  const float heat = Heli().heat;
  Step(600);
  EXPECT_EQ(HeliTransform().Position(), position);
  EXPECT_EQ(HeliTransform().Rotation(), rotation);
  EXPECT_EQ(Heli().heat, heat);
  EXPECT_TRUE(attackFrames.empty());
  Heli().activeAI = true;
  Step(450);
  EXPECT_EQ(attackFrames.size(), 1u) << "the meter resumes where it stood: 1 s + 9 s";
}

TEST_F(HelicopterTest, WithoutAPlayerItWarnsOnceAndStandsStill) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Heli", "position": [1, 2, 3], "components": [
      { "type": "Helicopter", "activeAI": true, "moveSpeed": 20, "maxHeat": 1 } ] } ] })"));
  Step(100);
  EXPECT_EQ(HeliTransform().Position(), Vector3(1, 2, 3));
  EXPECT_EQ(Heli().heat, 0.0f);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Heli"), std::string::npos) << warnings[0];
}

TEST_F(HelicopterTest, RotorTurnsAFixedAngleEveryStepAboutItsOwnUp) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
      { "name": "Upright", "components": [ { "type": "HelicopterRaptor" } ] },
      { "name": "Tilted", "rotation": [0, 0, 90], "components": [ { "type": "HelicopterRaptor" } ] } ] })"));
  Step();
  // 3000° is 120° net, whatever the step time.
  EXPECT_NEAR(Quaternion::Angle(Find("Upright").GetTransform().Rotation(), Quaternion::Euler(0, 120, 0)), 0.0f, 0.05f);
  // Rolled 90°, its up points along -x in the world: the turn is Euler(-3000, 0, 0) in its own
  // frame, a pitch of 120° net about its own x.
  EXPECT_NEAR(Quaternion::Angle(Find("Tilted").GetTransform().Rotation(),
                                Quaternion::Euler(0, 0, 90) * Quaternion::Euler(-3000, 0, 0)),
              0.0f, 0.05f);
  Step(2);
  EXPECT_NEAR(Quaternion::Angle(Find("Upright").GetTransform().Rotation(), Quaternion::Identity()), 0.0f, 0.1f)
      << "three steps make a whole number of turns";
}

struct BombCase {
  Vector3 rotation;  // orientation angles
  Vector3 perStep;   // world displacement per 0.02 s step at speed 10
};

class HeliBombTest : public HelicopterTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(HeliBombTest, MovesItsWorldForwardTurnedOnceMoreByItsRotation) {
  const BombCase& c = GetParam();
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Bomb", "rotation": [)" + std::to_string(c.rotation.x) + "," +
                        std::to_string(c.rotation.y) + "," + std::to_string(c.rotation.z) +
                        R"(], "components": [ { "type": "HeliBomb" } ] } ] })"));
  Step(5);
  const Vector3 at = Find("Bomb").GetTransform().Position();
  EXPECT_NEAR(at.x, 5 * c.perStep.x, 1e-4f) << "turned " << c.rotation.x << "," << c.rotation.y << "," << c.rotation.z;
  EXPECT_NEAR(at.y, 5 * c.perStep.y, 1e-4f);
  EXPECT_NEAR(at.z, 5 * c.perStep.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rotations, HeliBombTest,
                         ::testing::Values(BombCase{{0, 0, 0}, {0, 0, 0.2f}},
                                           // Facing +x, its forward (1,0,0) turned again points along -z.
                                           BombCase{{0, 90, 0}, {0, 0, -0.2f}},
                                           // Facing -z: turned again, forward again.
                                           BombCase{{0, 180, 0}, {0, 0, 0.2f}},
                                           // 45° right: the flight goes 90° right.
                                           BombCase{{0, 45, 0}, {0.2f, 0, 0}},
                                           // A roll leaves its forward alone.
                                           BombCase{{0, 0, 60}, {0, 0, 0.2f}}));

}  // namespace
}  // namespace ravelmoor::testing
