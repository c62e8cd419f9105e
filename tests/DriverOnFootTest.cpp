/*
 * Exercises the player's driver walking without a vehicle: his pace and steering, what halts him,
 * what kills him, and how he becomes a ragdoll. Each test selects the driver, loads a scene with
 * any extra objects, then advances it step by step while setting the steering or the run's shared
 * flags. Death is read in two places that must agree, the driver's controller and the game state.
 * Distances follow from his pace of 0.1 units and 2 degrees a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/OnFootFixture.h"
#include "vehicles/DummyController.h"

namespace ravelmoor::testing {
namespace {

constexpr int kDriverEntry = 2;

// Compass heading of an object's forward, degrees.
float Heading(const GameObject& object) {
  // With x first, atan2 gives a compass angle: 0 along +z, 90 along +x and -90 along -x, so
  // steering right raises it.
  const Vector3 forward = object.GetTransform().Forward();
  return std::atan2(forward.x, forward.z) * 180.0f / std::numbers::pi_v<float>;
}

class DriverOnFootTest : public OnFootFixture {
 protected:
  // The driver spawned at the origin facing +z, with `extraObjects` in the scene.
  GameObject& SpawnDriver(std::string_view extraObjects = "") {
    // The choice of player has to be made before the scene is loaded, since loading is what spawns
    // him.
    SelectOnly(kDriverEntry);
    LoadFootScene(extraObjects);
    EXPECT_NE(Player(), nullptr);
    return *Player();
  }
  // Looked up afresh at each call, so it follows the current player after a scene has been loaded
  // again.
  DummyController& Driver() { return *Player()->GetComponent<DummyController>(); }
  float Speed() { return Player()->GetComponent<Animator>()->GetFloat("Speed"); }
};

TEST_F(DriverOnFootTest, WalksAtMoveSpeedAndTurnsAtRotateSpeedBySteering) {
  GameObject& driver = SpawnDriver();
  // Set to the opposite of what is expected, so that the driver has to clear it himself.
  Game().inCar = true;
  Steps(5);
  EXPECT_FALSE(Game().inCar) << "the driver's start-up tells the run that nobody sits in a vehicle";
  EXPECT_FLOAT_EQ(Speed(), 2);

  const float step = 0.02f;
  // Both speeds are read from the component, so the per-step checks follow its settings.
  const float moveSpeed = Driver().moveSpeed;
  const float rotateSpeed = Driver().rotateSpeed;
  struct Leg {
    float steer;
    int steps;
  };
  // Straight on, right, left, and straight again at the new heading.
  for (const Leg leg : {Leg{0, 10}, Leg{1, 10}, Leg{-1, 4}, Leg{0, 6}}) {
    Steer(leg.steer);
    for (int i = 0; i < leg.steps; ++i) {
      const Vector3 before = driver.GetTransform().Position();
      // Taken before the step, because a step's movement follows the heading he had when it began,
      // not the one he turns to in it.
      const Vector3 forward = driver.GetTransform().Forward();
      const float heading = Heading(driver);
      StepOnce();
      const Vector3 moved = driver.GetTransform().Position() - before;
      EXPECT_NEAR(moved.x, forward.x * moveSpeed * step, 2e-3) << "steer " << leg.steer << " step " << i;
      EXPECT_NEAR(moved.z, forward.z * moveSpeed * step, 2e-3) << "steer " << leg.steer << " step " << i;
      EXPECT_NEAR(Heading(driver) - heading, leg.steer * rotateSpeed * step, 1e-3) << "steer " << leg.steer;
      EXPECT_NEAR(driver.GetTransform().Up().y, 1, 1e-5) << "he walks upright";
    }
  }
  // Ten steps right and four left leave six steps of turning: 6 * 2 = 12 degrees.
  EXPECT_NEAR(Heading(driver), 12, 1e-2);
  EXPECT_FLOAT_EQ(Speed(), 2) << "the walk does not depend on the animation";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DriverOnFootTest, PausedHeNeitherWalksTurnsNorAnimatesAndDeadHeNeitherWalksNorAnimates) {
  struct Case {
    const char* flag;
    bool paused, dead;
  };
  // The scene is loaded again for each flag, so the second case starts with a living driver at the
  // origin.
  for (const Case c : {Case{"paused", true, false}, Case{"dead", false, true}}) {
    SCOPED_TRACE(c.flag);
    GameObject& driver = SpawnDriver();
    // Steering stays held throughout, so a turn during the halted steps would show in the heading.
    Steer(1);
    Steps(3);
    Game().paused = c.paused;
    Game().dead = c.dead;
    // A walking driver has 2 here; zeroing it by hand reveals whether anything writes the
    // parameter again while he is halted.
    Player()->GetComponent<Animator>()->SetFloat("Speed", 0);
    const Vector3 before = driver.GetTransform().Position();
    const float heading = Heading(driver);
    Steps(10);
    const Vector3 after = driver.GetTransform().Position();
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.z, before.z, 1e-4);
    EXPECT_NEAR(Heading(driver), heading, 1e-4);
    EXPECT_EQ(Speed(), 0);
    // The flags are cleared so that the next pass does not begin halted.
    Game().paused = false;
    Game().dead = false;
  }
}

TEST_F(DriverOnFootTest, DiesOnlyOfPoliceBlastsStreetLightsAndBreakableTriggers) {
  struct Case {
    const char* tag;
    bool trigger;
    bool dies;
  };
  // The same tag can go either way: Enemy kills as a solid contact but not as a trigger, and
  // Breakable the reverse.
  const Case cases[] = {
      {"Enemy", false, true},     {"BlastObstacle", false, true}, {"StreetLight", false, true},
      {"Obstacle", false, false}, {"Player", false, false},       {"Untagged", false, false},
      {"Breakable", true, true},  {"Enemy", true, false},         {"Breakable", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : " contact"));
    const std::string thing =
        std::string(R"(, { "name": "Thing", "tag": ")") + c.tag +
        R"(", "position": [0, 1, 2], "components": [ { "type": "BoxCollider", "size": [3, 2, 0.5], "isTrigger": )" +
        (c.trigger ? "true" : "false") + " } ] }";
    SpawnDriver(thing);
    // Messages from loading are dropped; the check below is about what is said when he meets the
    // thing.
    infos.clear();
    Steps(30);  // he reaches it after about 13 steps
    EXPECT_EQ(Driver().IsDead(), c.dies);
    EXPECT_EQ(Game().dead, c.dies);
    EXPECT_EQ(InfoCount("Can Sit in this vehicleThing"), 0);
  }
}

TEST_F(DriverOnFootTest, DeathDropsTheRagdollOnceEvenWhenTwoLethalThingsTouchInOneStep) {
  // Two lethal things side by side, met in the same step.
  SpawnDriver(R"(,
    { "name": "Police", "tag": "Enemy", "position": [-0.5, 1, 2],
      "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider", "size": [1, 2, 0.5] } ] },
    { "name": "Lamp", "tag": "StreetLight", "position": [0.5, 1, 2],
      "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider", "size": [1, 2, 0.5] } ] })");
  DummyController& driver = Driver();
  Rigidbody& body = *Player()->GetComponent<Rigidbody>();
  // One step lets the driver's start-up run, after which his limbs must be collected and held
  // inert until death.
  StepOnce();
  ASSERT_EQ(driver.colliders.size(), 2u);
  for (const Ref<Collider>& limb : driver.colliders) {
    EXPECT_FALSE(limb->IsEnabled()) << limb->Object().Name();
    EXPECT_FALSE(limb->Object().GetComponent<Rigidbody>()->useGravity) << limb->Object().Name();
    EXPECT_TRUE(limb->Object().GetComponent<Rigidbody>()->isKinematic) << limb->Object().Name();
  }
  SilentAudioDevice& audio = *GetEngine().GetAudio().Recorder();
  // Emptied while he still lives, so the records read later belong to the death alone.
  audio.ClearRecords();

  int stepsTaken = 0;
  // The step limit ends the loop if nothing kills him, and the assertion after it then stops the
  // test.
  while (!driver.IsDead() && stepsTaken < 40) {
    StepOnce();
    ++stepsTaken;
  }
  ASSERT_TRUE(driver.IsDead());
  RunFrames(1);  // the bone crack starts at the end of its frame
  EXPECT_TRUE(Game().dead);
  EXPECT_FALSE(driver.anim->IsEnabled());
  // The roles are swapped at death: the main body becomes kinematic with its colliders off, while
  // the limbs' colliders and gravity come on.
  EXPECT_TRUE(body.isKinematic);
  EXPECT_FALSE(body.useGravity);
  EXPECT_FALSE(driver.boxCollider->IsEnabled());
  EXPECT_FALSE(driver.capsuleCollider->IsEnabled());
  for (const Ref<Collider>& limb : driver.colliders) {
    EXPECT_TRUE(limb->IsEnabled()) << limb->Object().Name();
    EXPECT_TRUE(limb->Object().GetComponent<Rigidbody>()->useGravity) << limb->Object().Name();
    EXPECT_FALSE(limb->Object().GetComponent<Rigidbody>()->isKinematic) << limb->Object().Name();
  }
  // A single Start record without the restart mark is needed, since a repeated play of the same
  // source may show up as a restart rather than as a second record.
  const std::vector<AudioRecord> crack = audio.RecordsOf(MusicController::Instance->boneCrack.Get());
  ASSERT_EQ(crack.size(), 1u);
  EXPECT_EQ(crack.front().kind, AudioRecord::Kind::Start);
  EXPECT_EQ(crack.front().clip, "BoneCrack");
  EXPECT_FALSE(crack.front().restart) << "a second death in the same step played the bone crack again";

  // Dead, his body stays where he fell and his limbs go their own way.
  const Vector3 fellAt = Player()->GetTransform().Position();
  Steps(25);
  EXPECT_NEAR((Player()->GetTransform().Position() - fellAt).Length(), 0, 1e-5);
  // The torso starts 1.2 above the body's origin, so the difference is how far it has moved
  // relative to the body that stayed put.
  const Vector3 torsoOffset = Player()->FindChild("Torso")->GetTransform().LocalPosition() - Vector3(0, 1.2f, 0);
  EXPECT_GT(torsoOffset.Length(), 0.05f) << "the torso stayed in its place on the body";
}

// A house wall stops him where a player's steering can turn him away from it: he neither passes
// into it nor sinks out of the world below it.
TEST_F(DriverOnFootTest, AWallStopsHimAndSteeringTurnsHimAlongIt) {
  // The house is 2 deep and centred at z = 4, so its near face is at z = 3; he is expected to stop
  // about 0.3 short of it.
  GameObject& driver = SpawnDriver(R"(,
    { "name": "House", "tag": "Obstacle", "position": [0, 3, 4],
      "components": [ { "type": "BoxCollider", "size": [20, 6, 2] } ] })");
  Steps(150);  // three seconds: 15 units, were nothing in the way
  const Vector3 stopped = driver.GetTransform().Position();
  EXPECT_LT(stopped.z, 3 - 0.3f + 0.01f) << "he walked into the house";
  EXPECT_GT(stopped.z, 2.2f) << "he stopped short of it";
  EXPECT_NEAR(stopped.y, 0, 0.05f) << "he is not standing on the ground";
  EXPECT_FALSE(Driver().IsDead());
  Steer(1);
  // At 2 degrees a step, 45 steps make the quarter turn that points him along the wall, towards
  // +x.
  Steps(45);  // 90 degrees to the right
  Steer(0);
  Steps(100);
  // A hundred free steps would cover 10 units; asking for 8 leaves room for friction against the
  // wall.
  EXPECT_GT(driver.GetTransform().Position().x - stopped.x, 8) << "he did not walk on along the wall";
  EXPECT_LT(driver.GetTransform().Position().z, 3 - 0.3f + 0.01f);
}

// Walked off the edge of the world, he falls, and below its floor the run ends as a death does.
TEST_F(DriverOnFootTest, FallingBelowTheWorldsFloorEndsTheRun) {
  GameObject& driver = SpawnDriver();
  // Set after the spawn, because the LevelManager instance used here belongs to the loaded scene.
  LevelManager::Instance->worldFloor = -10;
  // Placed close to the ground's edge and facing +z, so that a short walk takes him over it.
  driver.GetTransform().SetPosition({0, 0, 195});
  for (int step = 0; step < 300 && !Driver().IsDead(); ++step) StepOnce();
  EXPECT_TRUE(Driver().IsDead()) << "still walking at y " << driver.GetTransform().Position().y;
  EXPECT_TRUE(Game().dead);
  // The two bounds bracket the floor at -10, allowing for the distance he falls within a step or
  // so.
  EXPECT_LT(driver.GetTransform().Position().y, -9);
  EXPECT_GT(driver.GetTransform().Position().y, -12) << "the fall went on past the floor";
}

}  // namespace
}  // namespace ravelmoor::testing
