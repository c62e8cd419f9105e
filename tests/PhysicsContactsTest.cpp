/*
 * Checks what components hear when bodies touch or enter a trigger, through a probe that writes
 * lines such as "Crate touched Ground" to a journal. A test lets its scene run, takes the journal
 * and counts exact lines. Taking it also empties it, so a later count covers only what happened
 * since; the tests with a second phase or several cases rely on that. The others follow handlers
 * that remove objects, colliders on child objects, and the order of notifications within a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/ContactProbe.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

class PhysicsContactsTest : public EngineFixture {
 protected:
  PhysicsContactsTest() { GetEngine().GetTypes().Register<ContactProbe>("ContactProbe"); }

  static int Count(const std::vector<std::string>& journal, const std::string& line) {
    // Compares whole lines, so the wording and the order of names matter: the object that listens
    // comes first, the one it met second.
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }
  static std::string Joined(const std::vector<std::string>& journal) {
    std::string all;
    for (const std::string& line : journal) all += line + "; ";
    return all;
  }
};

// A crate that drops onto a static ground slab; both listen.
constexpr std::string_view kCrateOnGround = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactProbe"}]},
  {"name": "Crate", "position": [0, 1.5, 0], "components": [
    {"type": "Rigidbody", "mass": 10}, {"type": "BoxCollider"}, {"type": "ContactProbe"}]}
]})";

TEST_F(PhysicsContactsTest, ContactBeginsOncePerPairAndAgainAfterTheyMetAgain) {
  ASSERT_TRUE(LoadScene(kCrateOnGround));
  RunSeconds(2);
  std::vector<std::string> journal = TakeJournal();
  EXPECT_EQ(Count(journal, "Crate touched Ground"), 1) << Joined(journal);
  EXPECT_EQ(Count(journal, "Ground touched Crate"), 1) << Joined(journal);
  const Vector3 normal = Find("Crate").GetComponent<ContactProbe>()->lastNormal;
  EXPECT_NEAR(normal.y, 1, 1e-3f) << "the normal points from the ground toward the crate";

  // Lifting the crate by code breaks the contact, so the landing must count as a new one, while
  // lying still afterwards must add no lines.
  Find("Crate").GetTransform().SetPosition({0, 4, 0});
  RunSeconds(2);
  journal = TakeJournal();
  EXPECT_EQ(Count(journal, "Crate touched Ground"), 1) << Joined(journal);
  EXPECT_EQ(Count(journal, "Ground touched Crate"), 1) << Joined(journal);
}

TEST_F(PhysicsContactsTest, TriggerEntryIsReportedToBothSides) {
  struct Case {
    const char* what;
    std::string scene;
  };
  // The sphere flies into a still trigger box; or the trigger box is carried by code onto a
  // still sphere.
  const Case cases[] = {
      {"a body moving into a trigger", R"({"objects": [
        {"name": "Gate", "position": [0, 0, 5], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]}, {"type": "ContactProbe"}]},
        {"name": "Ball", "components": [
          {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}, {"type": "ContactProbe"}]}]})"},
      {"a trigger moving onto a body", R"({"objects": [
        {"name": "Gate", "position": [0, 0, -5], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]}, {"type": "ContactProbe"}]},
        {"name": "Ball", "components": [
          {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}, {"type": "ContactProbe"}]}]})"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadScene(c.scene));
    TakeJournal();
    GameObject& gate = Find("Gate");
    // The gate's starting side picks the case. At z 5 it waits while the ball flies about 10
    // units, through it and beyond. At z -5 it is carried 50 * 0.2 = 10 units across the still
    // ball, in steps well below its thickness of 1, so it cannot jump over the ball.
    if (gate.GetTransform().Position().z > 0) {
      RunFrames(1);
      Find("Ball").GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
      RunSeconds(1);
    } else {
      for (int frame = 0; frame < 50; ++frame) {
        gate.GetTransform().Translate({0, 0, 0.2f}, Space::World);
        RunFrames(1);
      }
    }
    const std::vector<std::string> journal = TakeJournal();
    EXPECT_EQ(Count(journal, "Gate entered Ball"), 1) << c.what << ": " << Joined(journal);
    EXPECT_EQ(Count(journal, "Ball entered Gate"), 1) << c.what << ": " << Joined(journal);
    EXPECT_EQ(Count(journal, "Ball touched Gate"), 0) << c.what << ": a trigger is not a contact";
    EXPECT_GT(Find("Ball").GetTransform().Position().z, -1.0f) << c.what << ": a trigger pushes nothing";
  }
}

TEST_F(PhysicsContactsTest, AHandlerMayDeactivateItsOwnObjectOrDestroyTheOther) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ContactProbe"}]},
    {"name": "Crate", "position": [0, 1.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider"},
      {"type": "ContactProbe", "deactivateSelf": true}, {"type": "ContactProbe"}]},
    {"name": "Bomb", "position": [5, 1.5, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "ContactProbe", "destroyOther": true}]}
  ]})"));
  RunSeconds(1);
  const std::vector<std::string> journal = TakeJournal();
  EXPECT_EQ(Count(journal, "Crate touched Ground"), 1) << "the second probe runs no more: " << Joined(journal);
  // Crate and bomb start at the same height and land together. The ground, destroyed by the bomb's
  // probe, still has to report the crate, because destruction waits for the end of the frame.
  EXPECT_EQ(Count(journal, "Ground touched Crate"), 1) << Joined(journal);
  EXPECT_EQ(Count(journal, "Bomb touched Ground"), 1) << Joined(journal);
  EXPECT_FALSE(Find("Crate").IsActiveSelf());
  EXPECT_EQ(GetWorld().Find("Ground"), nullptr) << "destroyed at the end of its frame";
  // Of the three bodies only the bomb's remains: the ground is destroyed and the crate is
  // inactive.
  EXPECT_EQ(GetEngine().GetPhysics().BodyCount(), 1u) << "the deactivated crate left the simulation";

  // The crate's body is gone from the world: a ray no longer meets it, and it comes back at rest.
  RaycastHit hit;
  EXPECT_FALSE(GetEngine().GetPhysics().Raycast({0, 10, 0}, Vector3::Down(), 20, LayerMask::Everything(), hit))
      << "hit " << (hit.object ? hit.object->Name() : "");
  Find("Crate").SetActive(true);
  // In half a second free fall covers about 1.2 units, enough to bring the crate well below 1.
  RunSeconds(0.5);
  EXPECT_LT(Find("Crate").GetTransform().Position().y, 1.0f) << "falls: nothing holds it up any more";
}

TEST_F(PhysicsContactsTest, ChildCollidersMoveWithTheirBodyAndReportAsIt) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Car", "position": [0, 2, 0], "components": [{"type": "Rigidbody", "mass": 1000}, {"type": "ContactProbe"}],
     "children": [{"name": "Chassis", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]}]}
  ]})"));
  RunSeconds(2);
  const std::vector<std::string> journal = TakeJournal();
  // The probe sits on Car and the collider on its child, so the report has to go from the collider
  // to the object that holds the rigidbody.
  EXPECT_EQ(Count(journal, "Car touched Ground"), 1) << Joined(journal);
  // Resting on its child box: the body's origin is half a box above the ground's top.
  EXPECT_NEAR(Find("Car").GetTransform().Position().y, 1.0f, 0.05f);
  // The chassis reaches from z -1 to 3 around the car's origin. A z of 1 here shows that the car
  // has not slid and that the child has kept its offset.
  EXPECT_NEAR(Find("Car/Chassis").GetTransform().Position().z, 1.0f, 0.01f);
}

TEST_F(PhysicsContactsTest, NotificationsFollowTheirStepAndPrecedeTheFrameUpdate) {
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Crate", "position": [0, 1.1, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Recorder", "label": "crate"}, {"type": "ContactProbe"}]}
  ]})"));
  std::vector<std::string> journal;
  // Runs one frame at a time and replaces the journal each time, so after a landing it holds the
  // lines of that frame alone. With no landing in 100 frames, the comparison below fails.
  for (int frame = 0; frame < 100; ++frame) {
    RunFrames(1);
    journal = TakeJournal();
    if (Count(journal, "Crate touched Ground") > 0) break;
  }
  // The exact list allows one physics step in the landing frame; a second step would add another
  // FixedUpdate line.
  const std::vector<std::string> expected{"crate.FixedUpdate", "Crate touched Ground", "crate.Update"};
  EXPECT_EQ(journal, expected) << Joined(journal);
}

}  // namespace
}  // namespace ravelmoor::testing
