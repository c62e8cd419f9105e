/*
 * Sets up and tears down one engine per test. The constructor gives it a fresh data folder, routes
 * its log into the fixture's vectors, registers the test components and only then loads the
 * project. Tests then load scenes and step frames by hand; no frame runs by itself.
 */
#include "tests/support/EngineFixture.h"

#include <unistd.h>

#include <atomic>

#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "tests/support/Journal.h"
#include "tests/support/Recorder.h"

namespace ravelmoor::testing {
namespace {

std::filesystem::path NewTemporaryFolder() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running at once, the counter the fixtures within one,
  // as in ravelmoor-test-4242-0.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("ravelmoor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a folder left by an earlier run may have this name.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

EngineFixture::EngineFixture() : dataFolder_(NewTemporaryFolder()) {
  Journal().clear();
  EngineConfig config;
  config.contentDir = RAVELMOOR_TEST_CONTENT_DIR;
  config.dataDir = dataFolder_;
  config.seed = 7;
  engine_ = std::make_unique<Engine>(config);
  Log& log = engine_->GetLog();
  log.SetStderrEnabled(false);
  log.AddSink([this](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  TypeRegistry& types = engine_->GetTypes();
  types.Register<Recorder>("Recorder");
  types.Register<Tuning>("Tuning");
  types.Register<Waypoint>("Waypoint");
  types.Register<Everything>("Everything");
  types.Register<Keeper>("Keeper");
  EXPECT_TRUE(engine_->GetContent().LoadProject());
}

EngineFixture::~EngineFixture() {
  // The engine goes first, while its data folder and the vectors its log sink writes to still
  // exist.
  engine_.reset();
  std::filesystem::remove_all(dataFolder_);
}

World& EngineFixture::GetWorld() { return engine_->GetWorld(); }

bool EngineFixture::LoadScene(std::string_view jsonText, std::string_view sceneName) {
  const std::string text(jsonText);
  return GetWorld().LoadSceneNow(sceneName, &text);
}

void EngineFixture::RunFrames(int count, double frameSeconds) {
  for (int i = 0; i < count; ++i) engine_->RunFrame(frameSeconds);
}

void EngineFixture::RunSeconds(double seconds, double frameSeconds) {
  // Adding a half rounds to the nearest frame: 0.3 / 0.1 is just under 3 in doubles and would
  // otherwise be cut to 2.
  const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
  RunFrames(frames, frameSeconds);
}

GameObject& EngineFixture::Find(std::string_view path) {
  GameObject* object = GetWorld().Find(path);
  if (!object) {
    ADD_FAILURE() << "no object at " << path;
    static GameObject* none = nullptr;
    return *none;
  }
  return *object;
}

std::vector<std::string> EngineFixture::TakeJournal() {
  std::vector<std::string> lines = std::move(Journal());
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
  Journal().clear();
  return lines;
}

}  // namespace ravelmoor::testing
