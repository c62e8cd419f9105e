// The whole game, headless, at the moments that cost most and least, and the bot's own share:
//
//   first_frame       the run scene's first frame, with an empty data folder and again with the
//                     one the first start left (its navigation mesh kept)
//   pursuit           20 police after the standing player on the run scene (its own spawner
//                     silenced), all in approach (path agents) or all in chase (raycast vehicles)
//   bot               the autopilot's decision before each frame of a run, alone, for at most
//                     150 s (a bot still alive then is wrecked where it stands)
//   idle_game_over    a frame after the bot's run has ended and the game-over screen shows
//
// Each figure is the median of five rounds, in microseconds (first_frame in milliseconds), with
// the heap allocations per frame counted at malloc, Bullet's and Detour's included.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "autopilot/Autopilot.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/CityRoads.h"
#include "crashes/PlayerCollisionCheck.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "police/PoliceSpawner.h"
#include "tests/support/PoliceInTheCity.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 59;
int rounds = 5;
std::string scene = "GameScene";  // the run scene measured
constexpr int kPolice = 20;
constexpr double kServicesSettle = 4;  // seconds

using Clock = std::chrono::steady_clock;

// Kept out of line so that callgrind's inclusive counts name each measured part.
[[gnu::noipa]] void ColdFirstFrame(Engine& engine) { engine.RunFrame(kFrameSeconds); }
[[gnu::noipa]] void WarmFirstFrame(Engine& engine) { engine.RunFrame(kFrameSeconds); }
[[gnu::noipa]] void ApproachFrames(Engine& engine, int frames) {
  for (int frame = 0; frame < frames; ++frame) engine.RunFrame(kFrameSeconds);
}
[[gnu::noipa]] void ChaseFrames(Engine& engine, int frames) {
  for (int frame = 0; frame < frames; ++frame) engine.RunFrame(kFrameSeconds);
}
[[gnu::noipa]] void IdleGameOverFrames(Engine& engine, int frames) {
  for (int frame = 0; frame < frames; ++frame) engine.RunFrame(kFrameSeconds);
}
[[gnu::noipa]] void BotDecision(Autopilot& autopilot, Engine& engine) { autopilot.DriveBeforeFrame(engine); }

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// An engine on the shipped run scene with a data folder of its own that outlives it on request.
class RunEngine {
 public:
  explicit RunEngine(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine_ = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, dataDir, 1});
    engine_->GetLog().SetStderrEnabled(false);
    RegisterGameTypes(*engine_);
    loaded_ = engine_->GetContent().LoadProject() && engine_->GetWorld().LoadSceneNow(scene);
    if (!loaded_) std::fprintf(stderr, "%s does not load\n", scene.c_str());
  }
  bool Loaded() const { return loaded_; }
  Engine& Get() { return *engine_; }

 private:
  std::unique_ptr<Engine> engine_;
  bool loaded_ = false;
};

std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ravelmoor-pursuit-bench-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  return folder;
}

void FirstFrame() {
  std::vector<double> cold;
  std::vector<double> warm;
  for (int round = 0; round < rounds; ++round) {
    const std::filesystem::path folder = FreshFolder("first-frame");
    for (std::vector<double>* figures : {&cold, &warm}) {
      RunEngine run(folder);
      if (!run.Loaded()) return;
      const Clock::time_point start = Clock::now();
      if (figures == &cold) {
        ColdFirstFrame(run.Get());
      } else {
        WarmFirstFrame(run.Get());
      }
      figures->push_back(MicrosecondsSince(start) / 1000);
    }
    std::filesystem::remove_all(folder);
  }
  std::printf("first_frame cold_ms=%.1f warm_ms=%.1f\n", Median(cold), Median(warm));
}

// After the services have settled, from 3.2 s of police in (approach) or 1 s in (chase), one
// second measured: none has reached the player.
void Pursuit(bool chase) {
  // Room for every round up front: a figure noted before the allocation count is read would
  // otherwise count its own list's growth.
  std::vector<double> times;
  std::vector<double> allocations;
  times.reserve(static_cast<std::size_t>(rounds));
  allocations.reserve(static_cast<std::size_t>(rounds));
  for (int round = 0; round < rounds; ++round) {
    const std::filesystem::path folder = FreshFolder("pursuit");
    {
      RunEngine run(folder);
      if (!run.Loaded()) return;
      Engine& engine = run.Get();
      engine.RunFrame(kFrameSeconds);
      testing::HoldPlayer();
      PoliceSpawner::instance->numberOfCarsToSpawn = 0;
      // The outside services answer the scene's first requests within a few seconds; those
      // answers are the start of a run, not its pursuit, so they land before anyone is measured.
      for (int frame = 0; frame < static_cast<int>(kServicesSettle / kFrameSeconds); ++frame) {
        engine.RunFrame(kFrameSeconds);
      }
      const std::vector<Vector3> roads = OuterRoads();
      for (int i = 0; i < kPolice; ++i) {
        testing::BringInPolice(engine, i % 3 == 2 ? "PoliceVan" : "PoliceCar",
                               roads[static_cast<std::size_t>(i) % roads.size()], chase);
      }
      const double warmUp = chase ? 1 : 3.2;
      for (int frame = 0; frame < static_cast<int>(warmUp / kFrameSeconds); ++frame) engine.RunFrame(kFrameSeconds);
      const std::uint64_t allocationsBefore = AllocationsSoFar();
      const Clock::time_point start = Clock::now();
      if (chase) {
        ChaseFrames(engine, 59);
      } else {
        ApproachFrames(engine, 59);
      }
      times.push_back(MicrosecondsSince(start) / 59);
      allocations.push_back(static_cast<double>(AllocationsSoFar() - allocationsBefore) / 59);
    }
    std::filesystem::remove_all(folder);
  }
  std::printf("pursuit mode=%s police=%d frame_us=%.1f allocs_per_frame=%.2f\n", chase ? "chase" : "approach", kPolice,
              Median(times), Median(allocations));
}

// The bot drives the default seed's run to its end; its decisions are timed apart from the frames.
void BotAndGameOver() {
  std::vector<double> bot;
  std::vector<double> botFrames;
  std::vector<double> idle;
  std::vector<double> idleAllocations;
  idle.reserve(static_cast<std::size_t>(rounds));
  idleAllocations.reserve(static_cast<std::size_t>(rounds));
  for (int round = 0; round < rounds; ++round) {
    const std::filesystem::path folder = FreshFolder("bot");
    {
      RunEngine run(folder);
      if (!run.Loaded()) return;
      Engine& engine = run.Get();
      Autopilot autopilot(1);
      double botMicroseconds = 0;
      int driven = 0;
      for (int frame = 0; frame < 150 * 59 && !(GameManager::instance && GameManager::instance->dead); ++frame) {
        const Clock::time_point start = Clock::now();
        BotDecision(autopilot, engine);
        botMicroseconds += MicrosecondsSince(start);
        ++driven;
        engine.RunFrame(kFrameSeconds);
      }
      bot.push_back(botMicroseconds / driven);
      botFrames.push_back(driven);
      // A bot still alive after the time is wrecked where it stands: the idle frame needs a run
      // that is over.
      GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
      if (PlayerCollisionCheck* crash = player ? player->GetComponent<PlayerCollisionCheck>() : nullptr;
          crash && !GameManager::instance->dead) {
        crash->HideThisGO();
      }
      // Past the game-over screen's delay, the run is over and nothing is left to chase.
      for (int frame = 0; frame < 6 * 59; ++frame) engine.RunFrame(kFrameSeconds);
      const LevelManager* level = LevelManager::Instance.Get();
      if (!level || !level->gameOverScreen || !level->gameOverScreen->IsActiveSelf()) {
        std::fprintf(stderr, "the run did not end on the game-over screen\n");
        return;
      }
      const std::uint64_t allocationsBefore = AllocationsSoFar();
      const Clock::time_point start = Clock::now();
      IdleGameOverFrames(engine, 590);
      idle.push_back(MicrosecondsSince(start) / 590);
      idleAllocations.push_back(static_cast<double>(AllocationsSoFar() - allocationsBefore) / 590);
    }
    std::filesystem::remove_all(folder);
  }
  std::printf("bot decision_us=%.1f frames=%.0f\n", Median(bot), Median(botFrames));
  std::printf("idle_game_over frame_us=%.1f allocs_per_frame=%.2f\n", Median(idle), Median(idleAllocations));
}

}  // namespace
}  // namespace ravelmoor

// PursuitFrameBench [PART [ROUNDS [SCENE]]]: PART is first_frame, pursuit, or bot (with the idle
// frame); SCENE, for first_frame only, is the run scene, "GameScene" unless given (the other parts
// place their police on the town's roads).
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  if (argc > 2) ravelmoor::rounds = std::max(1, std::atoi(argv[2]));
  if (argc > 3) {
    if (only != "first_frame") {
      std::fprintf(stderr, "only first_frame measures another scene than GameScene\n");
      return 2;
    }
    ravelmoor::scene = argv[3];
  }
  if (only.empty() || only == "first_frame") ravelmoor::FirstFrame();
  if (only.empty() || only == "pursuit") {
    ravelmoor::Pursuit(false);
    ravelmoor::Pursuit(true);
  }
  if (only.empty() || only == "bot" || only == "idle_game_over") ravelmoor::BotAndGameOver();
  return 0;
}
