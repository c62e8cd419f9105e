#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "autopilot/Autopilot.h"
#include "bench/support/AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/threads/WorkerThread.h"
#include "replay/ReplayFile.h"
#include "replay/RunRecorder.h"

namespace ravelmoor {
namespace {

// A window's frame times: about 59 a second, never two alike.
double WindowFrame(int frame) { return (1.0 / 59) * (1 + 0.3 * std::sin(frame * 0.7)); }
double HeadlessFrame(int) { return 1.0 / 59; }

// The shipped run scene driven by the autopilot for up to three minutes, recorded: the recorder's
// own time and heap allocations per frame on the main thread (the engine's frame is not counted),
// the replay file's size, and that size for three minutes of the same play.
void BM_RecordThreeMinutes(benchmark::State& state, double (*frameTime)(int)) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("ravelmoor-replay-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  for (auto _ : state) {
    Engine engine(EngineConfig{RAVELMOOR_CONTENT_DIR, dataDir, 6});
    engine.GetLog().SetStderrEnabled(false);
    RegisterGameTypes(engine);
    if (!engine.GetContent().LoadProject() || !engine.GetWorld().LoadSceneNow("GameScene")) {
      state.SkipWithError("GameScene does not load");
      return;
    }
    WorkerThread worker;
    RunRecorder recorder(engine, worker, std::nullopt, 6, "bench");
    Autopilot autopilot(6);
    std::chrono::nanoseconds recording{0}, input{0}, slowestHash{0};
    std::uint64_t allocations = 0;
    int frames = 0;
    // The first frame begins the run and reserves its buffers: that is once a run, not per frame.
    // Until the run ends (the game-over screen shows) or three minutes are up.
    for (; engine.GetClock().UnscaledTime() < 180 && (frames == 0 || recorder.Recording()); ++frames) {
      autopilot.DriveBeforeFrame(engine);
      const std::uint64_t before = AllocationsSoFar();
      const auto start = std::chrono::steady_clock::now();
      recorder.BeforeFrame(frameTime(frames));
      auto spent = std::chrono::steady_clock::now() - start;
      if (frames > 0) {
        input += spent;
        allocations += AllocationsSoFar() - before;
      }
      engine.RunFrame(frameTime(frames));
      const std::uint64_t afterFrame = AllocationsSoFar();
      const auto again = std::chrono::steady_clock::now();
      recorder.AfterFrame();
      const auto after = std::chrono::steady_clock::now() - again;
      slowestHash = std::max(slowestHash, std::chrono::duration_cast<std::chrono::nanoseconds>(after));
      spent += after;
      if (frames > 0) {
        allocations += AllocationsSoFar() - afterFrame;
        recording += spent;
      }
    }
    // Ten seconds of the game-over screen after a run that ended: its afterword, kept in memory
    // for the replay's way back.
    const double runSeconds = engine.GetClock().UnscaledTime();
    std::chrono::nanoseconds afterword{0};
    std::uint64_t afterwordAllocations = 0;
    int afterwordFrames = 0;
    if (!recorder.Recording()) {
      for (; afterwordFrames < 590; ++afterwordFrames) {
        const std::uint64_t before = AllocationsSoFar();
        const auto start = std::chrono::steady_clock::now();
        recorder.BeforeFrame(frameTime(frames + afterwordFrames));
        afterword += std::chrono::steady_clock::now() - start;
        afterwordAllocations += AllocationsSoFar() - before;
        engine.RunFrame(frameTime(frames + afterwordFrames));
        const std::uint64_t afterFrame = AllocationsSoFar();
        const auto again = std::chrono::steady_clock::now();
        recorder.AfterFrame();
        afterword += std::chrono::steady_clock::now() - again;
        afterwordAllocations += AllocationsSoFar() - afterFrame;
      }
      state.counters["afterwordNsPerFrame"] = static_cast<double>(afterword.count()) / afterwordFrames;
      state.counters["afterwordAllocsPerFrame"] = static_cast<double>(afterwordAllocations) / afterwordFrames;
      state.counters["afterwordBytesPerFrame"] =
          static_cast<double>(recorder.LastRunAfterword().frames.size()) / recorder.LastRunAfterword().frameCount;
    }
    recorder.Finish();
    const Replay& replay = *recorder.LastRun();
    const std::size_t fileBytes = ReplayFile::Encode(replay).size();
    const double frameBytes = static_cast<double>(replay.frames.size()) / replay.frameCount;
    const double headerBytes =
        static_cast<double>(fileBytes - replay.frames.size()) - static_cast<double>(replay.checkpoints.size()) * 9;
    state.counters["frames"] = frames;
    state.counters["runSeconds"] = runSeconds;
    state.counters["bytesPerFrame"] = frameBytes;
    // A run that ends sooner is scaled up: 59 frames and one state hash a second.
    state.counters["fileBytesFor3Minutes"] = headerBytes + 180 * (59 * frameBytes + 9);
    state.counters["recordNsPerFrame"] = static_cast<double>(recording.count()) / (frames - 1);
    state.counters["inputNsPerFrame"] = static_cast<double>(input.count()) / (frames - 1);
    state.counters["slowestAfterFrameNs"] = static_cast<double>(slowestHash.count());
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / (frames - 1);
    state.counters["fileBytes"] = static_cast<double>(fileBytes);
    state.counters["stateHashes"] = static_cast<double>(recorder.LastRun()->checkpoints.size());
  }
  std::filesystem::remove_all(dataDir);
}

BENCHMARK_CAPTURE(BM_RecordThreeMinutes, headless, HeadlessFrame)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RecordThreeMinutes, windowFrameTimes, WindowFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
