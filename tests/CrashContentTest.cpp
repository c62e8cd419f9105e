/*
 * Runs the shipped crash content in a real Engine and checks how explosions, wrecks, vehicles and
 * breakable objects behave over time. SetUp creates the engine with a data folder of its own,
 * LoadPlain puts the shared objects and the test's own on flat ground, and RunFrames moves time on
 * in steps of 0.02 s, so a delay is a count of frames. Sound is judged from the starts the audio
 * recorder has kept. Police hits are made by calling the contact and trigger handlers directly, so
 * no police car has to drive.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "audio/MusicController.h"
#include "crashes/BreakableItems.h"
#include "crashes/BurnedModel.h"
#include "crashes/PlayerCollisionCheck.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "police/PoolManager.h"
#include "vehicles/CarController.h"

namespace ravelmoor::testing {
namespace {

// The shipped crash content on a flat plain: game state, music with the blast, the pools of the
// shipped explosion and wrecks, the input a driven vehicle reads, and whatever the test adds.
class CrashContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs at the same time out of each other's folder.
    dataFolder_ =
        std::filesystem::temp_directory_path() / ("ravelmoor-crash-content-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dataFolder_);
    engine_ = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, dataFolder_, 1});
    engine_->GetLog().SetStderrEnabled(false);
    // The sink is in place before types and project are loaded, so errors from these steps are
    // collected too.
    engine_->GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
    RegisterGameTypes(*engine_);
    ASSERT_TRUE(engine_->GetContent().LoadProject());
  }
  void TearDown() override {
    // The engine was given this folder, so it goes first and can't use files that have been
    // removed.
    engine_.reset();
    std::filesystem::remove_all(dataFolder_);
  }

  // The scene text stays open after Police so that more objects can follow; extraObjects must
  // therefore begin with a comma, and the closing brackets are added last.
  void LoadPlain(const std::string& extraObjects = "") {
    std::string scene = R"({ "objects": [
      { "name": "GameManager", "components": [ { "type": "GameManager", "playerData": "VehicleCatalogue",
          "achievementData": "Statistics" } ] },
      { "name": "Music", "components": [ { "type": "MusicController", "blastSound": "Music/Blast" } ],
        "children": [ { "name": "Blast", "components": [ { "type": "AudioSource", "clip": "Blast" } ] } ] },
      { "name": "Pools", "components": [ { "type": "PoolManager", "poolObjects": [
          { "objectName": "Boom", "poolAmount": 3, "objectTemplate": "Explosion" },
          { "objectName": "BurnedPolice", "poolAmount": 1, "objectTemplate": "BurnedPoliceCar" },
          { "objectName": "BurnedPoliceVan", "poolAmount": 1, "objectTemplate": "BurnedPoliceVan" } ] } ] },
      { "name": "Input", "components": [ { "type": "MyInputManager" } ] },
      { "template": "TouchControls" },
      { "name": "Police", "tag": "Enemy" })";
    // Four tiles of 100 by 100 centred at -50 and 50 give ground from -100 to 100 both ways. The
    // box centre at -0.5 with height 1 puts its top at y 0.
    for (int i = 0; i < 4; ++i) {
      scene += R"(, { "name": "Tile", "layer": "Drivable", "position": [)" + std::to_string((i % 2) * 100 - 50) +
               ", 0, " + std::to_string((i / 2) * 100 - 50) +
               R"(], "components": [ { "type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100] } ] })";
    }
    scene += extraObjects + "] }";
    ASSERT_TRUE(engine_->GetWorld().LoadSceneNow("CrashContent", &scene)) << (errors.empty() ? "" : errors.back());
    RunFrames(1);
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame(0.02);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient a hair below 505 for 10.1 s isn't cut to
  // 504.
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / 0.02 + 0.5)); }
  World& GetWorld() { return engine_->GetWorld(); }
  GameObject& Find(std::string_view path) { return *GetWorld().Find(path); }
  PoolManager& Pools() { return *PoolManager::instance.Get(); }
  // Counts the starts recorded so far and not those since the last call, so the second use of the
  // explosion expects 2.
  int BlastStarts() {
    const std::vector<AudioRecord> records =
        engine_->GetAudio().Recorder()->RecordsOf(MusicController::Instance->blastSound.Get());
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [](const AudioRecord& r) { return r.kind == AudioRecord::Kind::Start; }));
  }
  LayerMask Layers(const char* name) {
    LayerMask mask;
    mask.bits = 1u << engine_->GetContent().LayerIndex(name);
    return mask;
  }

  // Declared before the engine, so it is destroyed after it and the sink has a list to write to
  // for as long as the engine lives.
  std::vector<std::string> errors;
  std::unique_ptr<Engine> engine_;

 private:
  std::filesystem::path dataFolder_;
};

TEST_F(CrashContentTest, TheExplosionIsSilentWhileItsPoolFillsThenBlastsOncePerUse) {
  LoadPlain();
  RunFrames(1);
  EXPECT_EQ(BlastStarts(), 0);
  for (int use = 1; use <= 2; ++use) {
    SCOPED_TRACE("use " + std::to_string(use));
    GameObject& explosion = *Pools().GetBoom();
    explosion.GetTransform().SetPosition({0, 1.5f, 0});
    explosion.SetActive(true);
    RunFrames(10);
    EXPECT_EQ(BlastStarts(), use);
    // Big enough to read from the isometric camera: a fireball some metres across.
    const ParticleEmitter& fire = *explosion.GetComponent<ParticleEmitter>();
    ASSERT_GT(fire.ParticleCount(), 20);
    float reach = 0;
    for (const Particle& particle : fire.Particles()) {
      // Half the particle's size is added to its distance, so the measure is the outer edge of the
      // fireball and not the particle centres.
      reach = std::max(reach, Vector3::Distance(particle.position, {0, 1.5f, 0}) + fire.SizeAt(particle) / 2);
    }
    EXPECT_GT(reach, 2.0f);
    RunSeconds(2);
    EXPECT_FALSE(explosion.IsActiveSelf()) << "it should free itself after about 2 s";
  }
}

TEST_F(CrashContentTest, TheWrecksHopLieAndLeaveAtFourSeconds) {
  LoadPlain();
  for (const char* pool : {"BurnedPolice", "BurnedPoliceVan"}) {
    SCOPED_TRACE(pool);
    GameObject& wreck =
        std::string(pool) == "BurnedPolice" ? *Pools().GetBurnedPolice() : *Pools().GetBurnedPoliceVan();
    wreck.GetTransform().SetPosition({0, 1, 0});
    wreck.SetActive(true);
    const MeshRenderer& shell = *wreck.GetComponent<BurnedModel>()->renderers.front().Get();
    float peak = 0;
    for (int frame = 0; frame < 150; ++frame) {
      RunFrames(1);
      // Height is measured from the start at y 1, so only an upward throw counts; the wreck must
      // then end near y 0.
      peak = std::max(peak, wreck.GetTransform().Position().y - 1);
    }
    EXPECT_GT(peak, 0.3f) << "the throw should show";
    EXPECT_NEAR(wreck.GetTransform().Position().y, 0, 0.05f) << "lying on the ground";
    RunSeconds(0.15);  // 3.15 s
    // At about 3.15 s the shell must be hidden. By 4.1 s the wreck is inactive and its shell
    // enabled again, so the next use of this pooled object doesn't start invisible.
    EXPECT_FALSE(shell.IsEnabled());
    RunSeconds(0.95);
    EXPECT_FALSE(wreck.IsActiveSelf());
    EXPECT_TRUE(shell.IsEnabled());
  }
}

class VehicleDestructionTest : public CrashContentTest, public ::testing::WithParamInterface<const char*> {};

// Each drivable vehicle can take a couple of police hits; one with a barrier loses it first, in
// a hit of its own; the shell it leaves is charred and solid.
TEST_P(VehicleDestructionTest, PoliceHitsWearItDownToASolidWreck) {
  LoadPlain(R"(, { "name": "Car", "template": ")" + std::string(GetParam()) + R"(", "position": [0, 0, 0] })");
  GameObject& car = Find("Car");
  PlayerCollisionCheck& check = *car.GetComponent<PlayerCollisionCheck>();
  GameObject* barrier = car.GetComponent<CarController>()->frontBarrier.Get();
  EXPECT_GE(check.health, barrier ? 3 : 2);
  const Vector3 where = car.GetTransform().Position();
  Contact police;
  police.other = &Find("Police");
  int hits = 0;
  bool barrierWentFirst = false;
  // The cap of 10 ends the loop when a vehicle cannot be worn down; the check after it then fails.
  while (car.IsActiveSelf() && hits < 10) {
    check.OnContactBegin(police);
    ++hits;
    // The car must survive the hit that takes the barrier; losing both in one hit doesn't count.
    if (barrier && !barrier->IsActiveSelf() && car.IsActiveSelf()) barrierWentFirst = true;
  }
  EXPECT_FALSE(car.IsActiveSelf());
  EXPECT_EQ(barrierWentFirst, barrier != nullptr);
  EXPECT_TRUE(GameManager::instance->dead);

  GameObject* model = nullptr;
  // The wreck is a new top-level object named after the template, such as VehicleTinCanDestroyed;
  // the parent check skips an object of that name inside another.
  GetWorld().ForEachObject([&](GameObject& object) {
    if (object.Name() == std::string(GetParam()) + "Destroyed" && !object.Parent()) model = &object;
  });
  ASSERT_NE(model, nullptr);
  RunFrames(1);
  // A vehicle coming from the side at bumper height runs into it.
  RaycastHit hit;
  // The ray runs 20 m along x from 10 m to the side, through the car's old place at height 0.7.
  // The mask limits it to the Scenery layer, so the Drivable ground is ignored.
  ASSERT_TRUE(GetWorld().GetEngine().GetPhysics().Raycast(where + Vector3(-10, 0.7f, 0), {1, 0, 0}, 20,
                                                          Layers("Scenery"), hit));
  EXPECT_EQ(&hit.object->Root(), model);
  EXPECT_FALSE(hit.collider->isTrigger);
}

INSTANTIATE_TEST_SUITE_P(Shipped, VehicleDestructionTest,
                         ::testing::Values("VehicleTinCan", "VehicleMoorRunner", "VehicleHatchling", "VehicleBogHopper",
                                           "VehicleHeathCruiser", "VehiclePeatHauler", "VehicleGoldTor"));

TEST_F(CrashContentTest, TheCitysFencesAndCratesBreakLooseAndGo) {
  for (const char* breakable : {"CityFence", "CityCrates"}) {
    SCOPED_TRACE(breakable);
    LoadPlain(R"(, { "name": "Thing", "template": ")" + std::string(breakable) + R"(", "position": [0, 0, 10] })");
    BreakableItems& items = *Find("Thing").GetComponent<BreakableItems>();
    ASSERT_GE(items.breakAbleParts.size(), 3u);
    items.OnTriggerEnter(Find("Police"));
    // A Ref can be asked whether its object still exists; a plain reference would dangle once the
    // object is destroyed.
    const Ref<GameObject> thing = &Find("Thing");
    for (const Ref<GameObject>& piece : items.breakAbleParts) {
      EXPECT_FALSE(piece->GetComponent<Rigidbody>()->isKinematic) << piece->Name();
      EXPECT_TRUE(piece->GetComponent<Collider>()->IsEnabled()) << piece->Name();
      EXPECT_EQ(&piece->Root(), thing.Get()) << "a piece outside the object would outlive it";
    }
    RunSeconds(10.1);
    EXPECT_FALSE(thing.IsSet());
  }
}

}  // namespace
}  // namespace ravelmoor::testing
