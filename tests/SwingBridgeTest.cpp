#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/SwingBridge.h"
#include "garage/EnviornmentData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/PoliceSizedWalker.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

using Phase = SwingBridge::Phase;

struct Moment {
  double seconds;
  Phase phase;
  float spanAngle;
  float barrierLowered;
  bool redLit;
  bool roadShut;
};

// Closed 10 s, warning 4 s (barriers down in 2 s), swing 5 s, open 6 s, swing back 5 s, lift 2 s.
TEST(SwingBridgeTimetableTest, PhasesSpanBarrierAndLampsFollowGameTime) {
  SwingBridge bridge;
  bridge.closedSeconds = 10;
  bridge.warningSeconds = 4;
  bridge.barrierSeconds = 2;
  bridge.swingSeconds = 5;
  bridge.openSeconds = 6;
  bridge.openAngle = 90;
  bridge.flashSeconds = 0.5f;
  ASSERT_DOUBLE_EQ(bridge.CycleSeconds(), 32);
  const std::vector<Moment> moments{
      {0, Phase::Closed, 0, 0, false, false},         {9.9, Phase::Closed, 0, 0, false, false},
      {10.2, Phase::Warning, 0, 0.1f, true, true},    {10.7, Phase::Warning, 0, 0.35f, false, true},
      {11, Phase::Warning, 0, 0.5f, true, true},      {13, Phase::Warning, 0, 1, true, true},
      {16.5, Phase::Opening, 45, 1, false, true},     {19, Phase::Open, 90, 1, true, true},
      {24.9, Phase::Open, 90, 1, false, true},        {27.5, Phase::Closing, 45, 1, false, true},
      {30.5, Phase::Lifting, 0, 0.75f, false, false}, {31.9, Phase::Lifting, 0, 0.05f, false, false},
      {32.5, Phase::Closed, 0, 0, false, false},      {32 * 3 + 16.5, Phase::Opening, 45, 1, false, true},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE("at " + std::to_string(moment.seconds) + " s");
    EXPECT_EQ(bridge.PhaseAt(moment.seconds), moment.phase);
    EXPECT_NEAR(bridge.SpanAngleAt(moment.seconds), moment.spanAngle, 0.01f);
    EXPECT_NEAR(bridge.BarrierLoweredAt(moment.seconds), moment.barrierLowered, 0.01f);
    EXPECT_EQ(bridge.RedLampsLitAt(moment.seconds), moment.redLit);
    EXPECT_EQ(bridge.RoadShutAt(moment.seconds), moment.roadShut);
  }
}

// The shipped docks with the bridge's timetable started at its warning, so that a test need not
// wait out a minute of pursuit: barriers down at 3 s, the span open from 20 s to 40 s, back at 52 s.
class SwingBridgeDocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("swing-bridge");
    game_ = std::make_unique<ShippedEngine>(folder_);
    ASSERT_TRUE(game_->Start("SaltmarshDocks"));
    Bridge().closedSeconds = 0;
    game_->RunFrame();
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(folder_);
  }

  ShippedEngine& Game() { return *game_; }
  SwingBridge& Bridge() { return game_->Get<SwingBridge>("Docks/SwingBridge"); }
  GameObject& Span() { return game_->Find("Docks/SwingBridge/Span"); }
  // What a wheel's ray meets below a point: the deck's path, or none over open water.
  std::string GroundBelow(Vector3 point) {
    const LayerMask drivable{1u << Game().GetEngine().GetContent().LayerIndex("Drivable")};
    RaycastHit hit;
    if (!Game().GetEngine().GetPhysics().Raycast(point + Vector3{0, 10, 0}, Vector3::Down(), 20, drivable, hit)) {
      return "water";
    }
    return hit.object->Path();
  }
  void RunUntil(double seconds) { Game().RunSeconds(seconds - Bridge().elapsedSeconds()); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ShippedEngine> game_;
};

constexpr const char* kDeck = "Docks/SwingBridge/Span/Roadway/Deck";
const Vector3 kNorthHalf{61, 0, 27};     // on the deck's closed line, 20 north of the pier
const Vector3 kNorthHalfOpen{81, 0, 7};  // the same spot turned a quarter about the pier
const Vector3 kSouthApproach{61, 0, -55};

TEST_F(SwingBridgeDocksTest, TheSpanTurnsWithItsRoadwayAndThePausedGameHoldsIt) {
  EXPECT_EQ(GroundBelow(kNorthHalf), kDeck);
  RunUntil(30);
  EXPECT_EQ(Bridge().PhaseAt(Bridge().elapsedSeconds()), Phase::Open);
  EXPECT_EQ(GroundBelow(kNorthHalf), "water") << "the gap is open to ships";
  EXPECT_EQ(GroundBelow(kNorthHalfOpen), kDeck) << "the span lies along the channel";
  EXPECT_TRUE(Span().GetComponent<Rigidbody>()->isKinematic);

  RunUntil(45);  // swinging back
  GameManager::instance->paused = true;
  const Quaternion held = Span().GetTransform().Rotation();
  Game().RunSeconds(3);
  EXPECT_EQ(Span().GetTransform().Rotation(), held) << "paused";
  EXPECT_NEAR(Bridge().elapsedSeconds(), 45, 0.05);
  GameManager::instance->paused = false;
  RunUntil(53);
  EXPECT_EQ(GroundBelow(kNorthHalf), kDeck) << "closed again";
  EXPECT_FALSE(Bridge().RoadShutAt(Bridge().elapsedSeconds()));
}

TEST_F(SwingBridgeDocksTest, SignalsWarnBeforeTheSpanMoves) {
  const auto lit = [&](const char* lamp) {
    return Game().Find(std::string("Docks/SwingBridge/") + lamp).IsActiveSelf();
  };
  Bridge().closedSeconds = 5;
  RunUntil(4);
  EXPECT_TRUE(lit("BarrierSouth/GreenWest"));
  EXPECT_FALSE(lit("BarrierNorth/RedEast"));
  const Quaternion raised = Game().Find("Docks/SwingBridge/BarrierSouth/Arm").GetTransform().Rotation();
  RunUntil(5.2);
  EXPECT_FALSE(lit("BarrierSouth/GreenWest"));
  EXPECT_TRUE(lit("BarrierNorth/RedEast"));
  RunUntil(5.7);
  EXPECT_FALSE(lit("BarrierNorth/RedEast")) << "flashing";
  RunUntil(12);
  EXPECT_EQ(Span().GetTransform().Rotation(), Quaternion::Identity()) << "still in place through the warning";
  const Vector3 arm = Game().Find("Docks/SwingBridge/BarrierSouth/Arm").GetTransform().Rotation() * Vector3::Right();
  EXPECT_NEAR(arm.y, 0, 0.01f) << "the arm lies across the road";
  EXPECT_NE(Game().Find("Docks/SwingBridge/BarrierSouth/Arm").GetTransform().Rotation(), raised);
}

// A parked car left on the span: the deck turns under it and it rides there or slides off into
// the water, but it never hangs where the deck was nor sinks through it.
TEST_F(SwingBridgeDocksTest, AVehicleLeftOnTheSpanRidesItOrGoesInTheWater) {
  GameObject& parked = Game().Find("ParkedMoorRunner");
  RunUntil(7);
  parked.GetTransform().SetPositionAndRotation({61, 0.2f, 22}, Quaternion::Identity());
  parked.GetComponent<Rigidbody>()->SetVelocity(Vector3::Zero());
  for (int frame = 0; frame < 59 * 20 && parked.IsActiveSelf(); ++frame) {
    Game().RunFrame();
    const Vector3 at = parked.GetTransform().Position();
    const std::string below = GroundBelow(at);
    if (below == kDeck) ASSERT_GT(at.y, -0.3f) << "through the deck at frame " << frame;
    if (below == "water") ASSERT_LT(at.y, -0.5f) << "hanging over the water at " << at.x << ", " << at.z;
  }
  EXPECT_EQ(Bridge().PhaseAt(Bridge().elapsedSeconds()), Phase::Open);
  const Vector3 end = parked.GetTransform().Position();
  EXPECT_TRUE(!parked.IsActiveSelf() || GroundBelow(end) == kDeck) << "left at " << end.x << ", " << end.z;
}

// Nobody is caught between a lowered boom and the open span: past each boom the quay ends
// within a metre, less than half a vehicle, and beyond it lies water.
TEST_F(SwingBridgeDocksTest, NoVehicleFitsBetweenALoweredBoomAndTheOpenSpan) {
  RunUntil(25);
  ASSERT_EQ(Bridge().PhaseAt(Bridge().elapsedSeconds()), Phase::Open);
  for (const char* barrier : {"BarrierSouth", "BarrierNorth"}) {
    SCOPED_TRACE(barrier);
    const Vector3 boom = Game().Find(std::string("Docks/SwingBridge/") + barrier + "/Arm").GetTransform().Position();
    const float towardTheSpan = boom.z < Span().GetTransform().Position().z ? 1.0f : -1.0f;
    EXPECT_EQ(GroundBelow({61, 0, boom.z + towardTheSpan * 1.5f}), "water");
  }
}

struct Approach {
  const char* when;
  float closedSeconds;  // the timetable's
  double at;            // seconds into the timetable when the car sets off
  bool passes;          // reaches the deck
};

class SwingBridgeBarrierTest : public SwingBridgeDocksTest, public ::testing::WithParamInterface<Approach> {};

// The car at full throttle, as always, from the south quay toward the bridge.
TEST_P(SwingBridgeBarrierTest, ABarrierStopsAVehicleOnlyWhileDown) {
  const Approach& approach = GetParam();
  Bridge().closedSeconds = approach.closedSeconds;
  RunUntil(approach.at);
  GameObject& player = *PlayerSpawner::instance->player.Get();
  player.GetTransform().SetPositionAndRotation(kSouthApproach + Vector3{0, 0.2f, 0}, Quaternion::Identity());
  player.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
  float northmost = -1e9f;
  for (int frame = 0; frame < 59 * 5; ++frame) {
    Game().RunFrame();
    northmost = std::max(northmost, player.GetTransform().Position().z);
  }
  EXPECT_TRUE(player.IsActiveSelf()) << "nothing lost";
  EXPECT_FALSE(GameManager::instance->dead);
  EXPECT_GT(player.GetTransform().Position().y, -0.5f) << "nothing falls through";
  if (approach.passes) {
    EXPECT_GT(northmost, -20) << "over the bridge";
  } else {
    EXPECT_LT(northmost, -33) << "through the barrier";
    EXPECT_GT(northmost, -38) << "stopped at the barrier, not before";
  }
}

INSTANTIATE_TEST_SUITE_P(Docks, SwingBridgeBarrierTest,
                         ::testing::Values(Approach{"Closed", 30, 1, true}, Approach{"Down", 0, 3.5, false}),
                         [](const ::testing::TestParamInfo<Approach>& info) { return std::string(info.param.when); });

struct Route {
  const char* when;
  float closedSeconds;  // the timetable's
  double at;            // when the agent is sent
  bool overTheBridge;
};

class SwingBridgeRouteTest : public SwingBridgeDocksTest, public ::testing::WithParamInterface<Route> {};

// Police approach by path agent: across the basin they use the bridge only while it is in place,
// and an agent sent round by the causeway turns back to the bridge once it is in place again.
TEST_P(SwingBridgeRouteTest, APathAgentCrossesByTheBridgeOnlyWhileItIsClosed) {
  const Route& route = GetParam();
  Bridge().closedSeconds = route.closedSeconds;
  RunUntil(route.at);
  const Vector3 from{61, 0, -80}, to{61, 0, 85};
  NavMeshAgent& agent = AddPoliceSizedWalker(Game().GetWorld(), from);
  GameObject& walker = agent.Object();
  Game().RunFrame();
  ASSERT_TRUE(agent.SetDestination(to));
  float nearestToPier = 1e9f, nearestToCauseway = 1e9f;
  for (int frame = 0; frame < 59 * 20 && Vector3::Distance(walker.GetTransform().Position(), to) > 1; ++frame) {
    Game().RunFrame();
    nearestToPier = std::min(nearestToPier, Vector3::Distance(walker.GetTransform().Position(), {61, 0, 7}));
    nearestToCauseway = std::min(nearestToCauseway, Vector3::Distance(walker.GetTransform().Position(), {0, 0, 7}));
  }
  const Vector3 reached = walker.GetTransform().Position();
  EXPECT_LT(Vector3::Distance(reached, to), 1) << "stopped at " << reached.x << ", " << reached.z;
  if (route.overTheBridge) {
    EXPECT_LT(nearestToPier, 4);
  } else {
    EXPECT_GT(nearestToPier, 30) << "drove onto the open span";
    EXPECT_LT(nearestToCauseway, 4) << "went round by the causeway";
  }
}

INSTANTIATE_TEST_SUITE_P(Docks, SwingBridgeRouteTest,
                         ::testing::Values(Route{"Closed", 60, 1, true}, Route{"Warning", 0, 4, false},
                                           Route{"Open", 0, 25, false}, Route{"BackInPlaceOnTheWay", 0, 50, true}),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.when); });

}  // namespace
}  // namespace ravelmoor::testing
