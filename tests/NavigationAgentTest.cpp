/*
 * Runs a navigation agent through small scenes written as JSON and checks where it stands after
 * simulated time. A test loads its scene first, since the walker is looked up in whatever scene is
 * loaded, then sets a destination, advances frames or seconds, and compares positions. Warnings
 * and errors gathered by the fixture are checked too, so a run that arrives but complains can
 * still fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// A 20 × 20 yard with a wall across its middle that leaves a gap on the right (x > 6).
std::string Yard(const std::string& agentPosition) {
  // The ground box is 1 thick and centred at y -0.5, so its top lies at y 0, where the walkers are
  // placed. The wall is 16 wide about x -2 and so spans x -10 to 6; the yard ends at x 10, and the
  // agent radius of 0.5 narrows the gap to roughly 6.5 to 9.5. The position is pasted in as JSON
  // text, so it must be a whole array such as "[0, 0, -6]".
  return R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.5, "cellSize": 0.25}]},
    {"name": "Yard", "position": [0, -0.5, 0], "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Wall", "position": [-2, 1, 0], "components": [{"type": "BoxCollider", "size": [16, 2, 1]}]},
    {"name": "Walker", "position": )" +
         agentPosition + R"(, "components": [{"type": "NavMeshAgent", "speed": 4, "acceleration": 10,
      "angularSpeed": 360}]}
  ]})";
}

class NavigationAgentTest : public EngineFixture {
 protected:
  // Dereferenced unchecked: a scene holding a Walker with a NavMeshAgent must be loaded before
  // this is called.
  NavMeshAgent& Agent() { return *Find("Walker").GetComponent<NavMeshAgent>(); }
  Vector3 Position() { return Find("Walker").GetTransform().Position(); }
};

TEST_F(NavigationAgentTest, TheMeshIsBuiltWhenTheSceneStartsBeforeAnyAgentNeedsIt) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings", "cellSize": 0.25}]},
    {"name": "Yard", "position": [0, -0.5, 0], "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "size": [20, 1, 20]}]}
  ]})"));
  RunFrames(1);
  Vector3 nearest;
  // Asked before the NearestPoint query, so that query cannot be what brought the mesh about. The
  // scene has no agent either.
  EXPECT_TRUE(GetEngine().GetNavigation().HasMesh());
  ASSERT_TRUE(GetEngine().GetNavigation().NearestPoint({5, 0, 5}, 1, nearest));
  EXPECT_NEAR(nearest.x, 5, 0.3f);
  EXPECT_NEAR(nearest.z, 5, 0.3f);
}

TEST_F(NavigationAgentTest, AnAgentReachesItsGoalAroundAWall) {
  ASSERT_TRUE(LoadScene(Yard("[0, 0, -6]")));
  ASSERT_TRUE(Agent().SetDestination({0, 0, 6}));
  float rightmost = 0;
  // The frame limit ends the loop for an agent that never arrives; the distance check below then
  // fails.
  for (int frame = 0; frame < 500 && Vector3::Distance(Position(), {0, 0, 6}) > 0.3f; ++frame) {
    RunFrames(1);
    rightmost = std::max(rightmost, Position().x);
  }
  EXPECT_LT(Vector3::Distance(Position(), {0, 0, 6}), 0.3f)
      << "at " << Position().x << ", " << Position().y << ", " << Position().z;
  EXPECT_GT(rightmost, 6.0f) << "went through the gap, not through the wall";
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(NavigationAgentTest, StopHoldsTheAgentAndResumeGoesOn) {
  ASSERT_TRUE(LoadScene(Yard("[8, 0, -6]")));
  ASSERT_TRUE(Agent().SetDestination({8, 0, 6}));
  RunSeconds(1);
  Agent().Stop();
  // From speed 4 at acceleration 10 a halt takes 4 / 10 = 0.4 s, so the held position is taken
  // only after the half second.
  RunSeconds(0.5);  // slowing down
  const Vector3 held = Position();
  RunSeconds(2);
  EXPECT_LT(Vector3::Distance(Position(), held), 0.01f) << "moved " << Vector3::Distance(Position(), held);
  EXPECT_TRUE(Agent().isStopped());
  Agent().Resume();
  RunSeconds(5);
  EXPECT_LT(Vector3::Distance(Position(), {8, 0, 6}), 0.3f) << "at z " << Position().z;
  // A forward z above 0.9 means facing within about 26 degrees of +z, the direction of travel.
  EXPECT_GT(Find("Walker").GetTransform().Forward().z, 0.9f) << "faces its motion";
}

TEST_F(NavigationAgentTest, ADestinationOffTheMeshLeadsToItsNearestPoint) {
  ASSERT_TRUE(LoadScene(Yard("[8, 0, -6]")));
  // The goal lies 30 past the yard's edge at z 10, yet the call must still succeed.
  ASSERT_TRUE(Agent().SetDestination({8, 0, 40}));
  RunSeconds(6);
  EXPECT_NEAR(Position().x, 8, 0.5f);
  // The edge less the radius is 10 - 0.5 = 9.5; the lower bound leaves room for cell rounding and
  // for stopping a little short.
  EXPECT_GT(Position().z, 8.5f) << "at the yard's far edge, less the agent's radius";
  EXPECT_LT(Position().z, 10.0f);
}

TEST_F(NavigationAgentTest, AnAgentOffTheMeshWarnsOnceAndStandsStill) {
  ASSERT_TRUE(LoadScene(Yard("[40, 0, 40]")));
  EXPECT_FALSE(Agent().SetDestination({0, 0, 6}));
  RunSeconds(1);
  // Compared exactly: the agent must not be pulled onto the mesh, even by a little.
  EXPECT_EQ(Position(), (Vector3{40, 0, 40}));
  // One warning covers both the refused destination and the second of frames after it. The
  // assertion also guards the indexing below.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Walker"), std::string::npos) << warnings[0];
}

TEST_F(NavigationAgentTest, ADisabledAgentLeavesItsObjectAlone) {
  ASSERT_TRUE(LoadScene(Yard("[8, 0, -6]")));
  Agent().SetDestination({8, 0, 6});
  RunSeconds(0.5);
  Agent().SetEnabled(false);
  // Taken right after disabling and compared exactly, so unlike Stop there is no slowing down,
  // though the walker was under way.
  const Vector3 left = Position();
  RunSeconds(1);
  EXPECT_EQ(Position(), left);
}

// The grid is sized from the ground's extent; one too large for memory is refused, not allocated.
TEST_F(NavigationAgentTest, AGridTooLargeIsRefusedWithOneErrorAndNoMesh) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings", "cellSize": 0.5}]},
    {"name": "Plain", "position": [0, -0.5, 0], "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "size": [1500, 1, 1500]}]}
  ]})"));
  RunFrames(1);
  Vector3 nearest;
  EXPECT_FALSE(GetEngine().GetNavigation().NearestPoint({5, 0, 5}, 1, nearest));
  EXPECT_FALSE(GetEngine().GetNavigation().HasMesh());
  // The frame and the failed query together may log only one error. It names the grid's size, 1500
  // / 0.5 = 3000 cells a side, and the setting to change.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("3000 x 3000 cells"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("NavMeshSettings.cellSize"), std::string::npos) << errors[0];
}

// Two banks 4 apart, joined by two bridges (x = -8 and x = 8) whose decks are on kinematic bodies,
// as a swing bridge's are; the walker starts on the south bank, nearer the right one.
constexpr const char* kBanks = R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.5, "cellSize": 0.25}]},
    {"name": "South", "position": [0, -0.5, -6], "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "size": [20, 1, 8]}]},
    {"name": "North", "position": [0, -0.5, 6], "components": [{"type": "NavMeshWalkable"},
      {"type": "BoxCollider", "size": [20, 1, 8]}]},
    {"name": "Right", "position": [8, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true}],
      "children": [{"name": "Deck", "position": [0, -0.5, 0], "components": [{"type": "NavMeshWalkable"},
        {"type": "BoxCollider", "size": [3, 1, 4]}]}]},
    {"name": "Left", "position": [-8, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true}],
      "children": [{"name": "Deck", "position": [0, -0.5, 0], "components": [{"type": "NavMeshWalkable"},
        {"type": "BoxCollider", "size": [3, 1, 4]}]}]},
    {"name": "Walker", "position": [4, 0, -6], "components": [{"type": "NavMeshAgent", "speed": 4,
      "acceleration": 10, "angularSpeed": 360}]}
  ]})";
// Centres and half extents match the deck boxes of 3 by 4: the right one covers x 6.5 to 9.5 and z
// -2 to 2, ending exactly where the banks begin.
const Vector3 kRightDeck{8, 0, 0}, kLeftDeck{-8, 0, 0}, kDeckHalfExtents{1.5f, 1, 2};

// The banks' polygons reach the decks' ends: closing a deck must close it alone, not the bank.
TEST_F(NavigationAgentTest, AClosedDeckIsRoutedAroundAndAWayAllClosedIsWaitedAtUntilItOpens) {
  ASSERT_TRUE(LoadScene(kBanks));
  Navigation& navigation = GetEngine().GetNavigation();
  // Closed before the destination is set, so the first path must already avoid the nearer bridge.
  navigation.SetAreaClosed(kRightDeck, kDeckHalfExtents, true);
  ASSERT_TRUE(Agent().SetDestination({4, 0, 6}));
  float leftmost = 0;
  for (int frame = 0; frame < 600 && Vector3::Distance(Position(), {4, 0, 6}) > 0.3f; ++frame) {
    RunFrames(1);
    leftmost = std::min(leftmost, Position().x);
  }
  EXPECT_LT(Vector3::Distance(Position(), {4, 0, 6}), 0.3f) << "at " << Position().x << ", " << Position().z;
  // The left deck's inner edge is at x -6.5, so crossing there takes the walker past -6.
  EXPECT_LT(leftmost, -6.0f) << "round by the open bridge";

  navigation.SetAreaClosed(kLeftDeck, kDeckHalfExtents, true);
  // With both decks closed the destination is still accepted; the walker is then on the north
  // bank, which begins at z 2.
  ASSERT_TRUE(Agent().SetDestination({4, 0, -6}));
  RunSeconds(8);
  EXPECT_GT(Position().z, 1.5f) << "waits on its own bank, at " << Position().x << ", " << Position().z;
  // No new destination follows: the waiting agent must take up the opened way by itself.
  navigation.SetAreaClosed(kRightDeck, kDeckHalfExtents, false);
  RunSeconds(8);
  EXPECT_LT(Vector3::Distance(Position(), {4, 0, -6}), 0.3f)
      << "crossed once open, at " << Position().x << ", " << Position().z;
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace ravelmoor::testing
