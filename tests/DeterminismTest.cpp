/*
 * Runs a scene of randomly moving, self-copying objects for 600 frames and compares the final
 * worlds as JSON text. Two runs with one seed must match exactly, and a run with another seed must
 * differ, which shows that the seed really reaches the scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/SceneDump.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"

namespace ravelmoor::testing {
namespace {

// Wanders on random steps and spawns a copy of itself now and then, so any order or seed
// dependence shows in the final scene.
class Wanderer : public Component {
 public:
  int generation = 0;
  void FixedUpdate() override {
    // The braces fix the order of the two draws, x before z; as plain function arguments their
    // order would be up to the compiler.
    GetTransform().Translate({GetRandom().Range(-1.0f, 1.0f), 0, GetRandom().Range(-1.0f, 1.0f)}, Space::World);
    // The generation limit keeps the population bounded: a third-generation copy spawns nothing
    // and, as the test stops there, draws no second number.
    if (generation < 3 && GetRandom().Range(0, 100) == 0) {
      GameObject& child = GetWorld().Instantiate(Object());
      child.GetComponent<Wanderer>()->generation = generation + 1;
    }
  }
  static void Describe(TypeBuilder<Wanderer>& type) { type.Field("generation", &Wanderer::generation); }
};

std::string RunAndDump(std::uint64_t seed) {
  EngineConfig config;
  config.contentDir = RAVELMOOR_TEST_CONTENT_DIR;
  config.seed = seed;
  // The process id keeps test processes running side by side out of each other's folder.
  config.dataDir = std::filesystem::temp_directory_path() / ("ravelmoor-determinism-" + std::to_string(::getpid()));
  auto engine = std::make_unique<Engine>(config);
  engine->GetLog().SetStderrEnabled(false);
  engine->GetTypes().Register<Wanderer>("Wanderer");
  EXPECT_TRUE(engine->GetContent().LoadProject());
  const std::string scene = R"({ "objects": [ { "name": "W", "components": [ { "type": "Wanderer" } ] } ] })";
  EXPECT_TRUE(engine->GetWorld().LoadSceneNow("Wander", &scene));
  for (int frame = 0; frame < 600; ++frame) engine->RunFrame(1.0 / 59);
  std::string dump = DumpSceneJson(engine->GetWorld());
  // The engine must be closed before its data folder is removed.
  engine.reset();
  std::filesystem::remove_all(config.dataDir);
  return dump;
}

TEST(DeterminismTest, SameSeedSameWorldOtherSeedAnotherWorld) {
  const std::string first = RunAndDump(11);
  EXPECT_EQ(first, RunAndDump(11));
  EXPECT_NE(first, RunAndDump(12));
}

}  // namespace
}  // namespace ravelmoor::testing
