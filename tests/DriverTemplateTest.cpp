/*
 * Sends the shipped on-foot driver walking down +z into one object placed in his path and checks
 * what becomes of him. The fixture starts an engine on the shipped content, collects the log lines
 * that matter in problems_, and LoadScene builds a small scene from inline JSON around the
 * spawner. One test puts a breakable hedge ahead and expects death and a collapsed ragdoll; the
 * other puts a parked vehicle ahead and expects him to board it. Both step the engine in frames of
 * 0.02 s and finish by turning the collected lines into failures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "game/GameManager.h"
#include "garage/PlayerData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "tests/support/OnFootFixture.h"
#include "tests/support/TestFolder.h"
#include "vehicles/CarController.h"
#include "vehicles/DummyController.h"
#include "vehicles/MyInputManager.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {
namespace {

// The shipped driver on foot, on the shipped content.
class DriverTemplateTest : public ::testing::Test {
 protected:
  DriverTemplateTest()
      : folder_(FreshTestFolder("driver")),
        engine_(std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, folder_, 1})) {
    engine_->GetLog().SetStderrEnabled(false);
    // Errors are kept whatever their text, while milder messages are kept when they name one of
    // the two driver components. The sink writes into problems_, so the engine must not outlive
    // that list.
    engine_->GetLog().AddSink([this](LogLevel level, std::string_view message) {
      // The scene holds only what the driver needs; the music's other sources stay unset.
      if (level == LogLevel::Error || message.find("DummyController") != std::string_view::npos ||
          message.find("DriveAbleScriptHandler") != std::string_view::npos)
        problems_.emplace_back(message);
    });
    RegisterGameTypes(*engine_);
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is recorded
    // here and the test body still runs.
    EXPECT_TRUE(engine_->GetContent().LoadProject());
  }
  ~DriverTemplateTest() override {
    // The engine goes first, while problems_ still exists for its log sink and before the folder
    // it was given is deleted.
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }
  // The catalogue's "On Foot" comes out of the spawner at the origin facing +z, on flat ground.
  void LoadScene(const std::string& extraObjects) {
    auto& catalogue = dynamic_cast<PlayerData&>(*engine_->GetContent().TryGetAsset("VehicleCatalogue"));
    // Sets the flag on every entry, so a selection shipped in the catalogue is cleared as well. It
    // has to happen before the scene loads and the spawner makes its choice.
    for (Players& entry : catalogue.players) entry.selected = entry.carName == "On Foot";
    // The extra text lands inside the objects array right after the spawner, so it must be empty
    // or begin with a comma. The ground box is 1 high and centred at y -0.5, which puts its top at
    // y 0.
    const std::string scene = R"({ "objects": [
      { "name": "GameManager", "components": [ { "type": "GameManager", "playerData": "VehicleCatalogue" } ] },
      { "name": "Music", "components": [ { "type": "MusicController", "boneCrack": "Music/Bone" } ],
        "children": [ { "name": "Bone", "components": [ { "type": "AudioSource", "clip": "BoneCrack" } ] } ] },
      { "name": "Input", "active": false, "components": [ { "type": "MyInputManager" } ] },
      { "name": "Ground", "layer": "Drivable", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
      { "name": "Spawner", "components": [ { "type": "PlayerSpawner" } ] })" +
                              extraObjects + "] }";
    ASSERT_TRUE(engine_->GetWorld().LoadSceneNow("Test", &scene)) << (problems_.empty() ? "" : problems_.back());
    // The Input object is inactive in the scene, so its manager is registered by hand.
    MyInputManager::Instance.RegisterIfVacant(*engine_->GetWorld().Find("Input")->GetComponent<MyInputManager>());
  }

  // Declared before engine_ because members are initialised in declaration order and the engine's
  // configuration takes this path.
  std::filesystem::path folder_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> problems_;
};

TEST_F(DriverTemplateTest, TheShippedDriverWalksUprightAndFallsApartWhenHeDies) {
  // The hedge is 1 deep and centred at z 6, so its near face is at z 5.5. It is a trigger, so he
  // can enter it.
  LoadScene(R"(, { "name": "Hedge", "tag": "Breakable", "layer": "Trigger", "position": [0, 1, 6],
      "components": [ { "type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true } ] })");
  ASSERT_NE(PlayerSpawner::instance->player.Get(), nullptr);
  GameObject& driver = *PlayerSpawner::instance->player;
  EXPECT_EQ(driver.Name(), "DriverOnFoot");
  EXPECT_EQ(driver.Layer(), engine_->GetContent().LayerIndex("Character"));
  EXPECT_FALSE(driver.CompareTag("Player")) << "the police and parked vehicles take a \"Player\" for a vehicle";
  DummyController& controller = *driver.GetComponent<DummyController>();
  EXPECT_EQ(controller.colliders.size(), 6u);
  GameObject& head = *driver.FindChild("Head");
  // He has 80 frames of 0.02 s, or 1.6 s, to reach the hedge. The checks come after the step, so
  // they also cover the frame in which he dies.
  for (int frame = 0; frame < 80 && !controller.IsDead(); ++frame) {
    engine_->RunFrame(0.02);
    const float headLocalY = head.GetTransform().LocalPosition().y;
    EXPECT_NEAR(headLocalY, 1.68f, 1e-4) << "the head rides on his shoulders while he walks";
    EXPECT_NEAR(driver.GetTransform().Up().y, 1, 1e-4);
  }
  ASSERT_TRUE(controller.IsDead()) << "he walked to z " << driver.GetTransform().Position().z;
  EXPECT_TRUE(GameManager::instance->dead);
  // Two more seconds give the limbs time to fall before their heights are measured.
  for (int frame = 0; frame < 100; ++frame) engine_->RunFrame(0.02);
  for (GameObject* limb : driver.Children()) {
    const Vector3 at = limb->GetTransform().Position();
    EXPECT_LT(at.y, 0.5f) << limb->Name() << " is still up: the ragdoll did not collapse";
    EXPECT_LT(at.z, 12.0f) << limb->Name() << " slid too far";
  }
  for (const std::string& line : problems_) ADD_FAILURE() << line;
}

TEST_F(DriverTemplateTest, TheShippedDriverBoardsThroughTheBoardingTriggerOnItsLayer) {
  LoadScene(ParkedVehicleJson("Parked", 8, true, "Trigger"));
  // Taken before the walk, because boarding makes the vehicle the spawner's player and the driver
  // could no longer be reached that way.
  GameObject& driver = *PlayerSpawner::instance->player;
  GameObject& vehicle = *engine_->GetWorld().Find("Parked");
  // Boarding switches the driver off, which ends the loop early. If he never boards, it stops
  // after 1.6 s and the next check reports how far he got.
  for (int frame = 0; frame < 80 && driver.IsActiveSelf(); ++frame) engine_->RunFrame(0.02);
  EXPECT_FALSE(driver.IsActiveSelf()) << "he walked to z " << driver.GetTransform().Position().z;
  EXPECT_EQ(PlayerSpawner::instance->player.Get(), &vehicle);
  EXPECT_TRUE(GameManager::instance->inCar);
  EXPECT_TRUE(vehicle.GetComponent<CarController>()->IsEnabled());
  for (const std::string& line : problems_) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace ravelmoor::testing
