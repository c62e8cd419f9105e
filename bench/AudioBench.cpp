#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/MusicTracks.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/LayeredMusicStream.h"
#include "platform/audio/MusicFolder.h"
#include "platform/audio/MusicStream.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A car's engine sound as the game drives it: moving, pitch following speed, and a coin-like
// one-shot retriggered every frame on some.
class Revver : public Component {
 public:
  void Awake() override {
    source = GetComponent<AudioSource>();
    clock = &GetClock();
  }
  void Update() override {
    const double t = clock->Time();
    source->pitch = 1 + 4 * static_cast<float>(0.5 + 0.5 * std::sin(t + phase));
    GetTransform().SetPosition(Vector3(static_cast<float>(10 * std::cos(t + phase)), 0, static_cast<float>(t)));
    if (retrigger) source->Play();
  }
  static void Describe(TypeBuilder<Revver>& /*type*/) {}

  float phase = 0;
  bool retrigger = false;

 private:
  AudioSource* source = nullptr;
  const GameClock* clock = nullptr;
};

// Frames with `range(0)` sources playing on the silent device, every one changing pitch and
// position every frame (so every voice is told something every frame), a quarter retriggered.
void BM_AudioFrame(benchmark::State& state) {
  BenchEngine bench("audio-bench");
  Engine& engine = bench.Get();
  engine.GetAudio().UseClips(GameSounds::Clips());
  engine.GetTypes().Register<Revver>("Revver");
  World& world = engine.GetWorld();
  world.CreateObject("Ears").AddComponent<AudioListener>();
  const auto sources = static_cast<int>(state.range(0));
  for (int i = 0; i < sources; ++i) {
    GameObject& car = world.CreateObject("Car " + std::to_string(i));
    AudioSource& source = car.AddComponent<AudioSource>();
    source.clip = i % 4 == 0 ? "Coin" : "EngineLoop";
    source.loop = i % 4 != 0;
    source.spatialBlend = 1;
    Revver& revver = car.AddComponent<Revver>();
    revver.phase = static_cast<float>(i);
    revver.retrigger = i % 4 == 0;
    source.Play();
  }
  for (int frame = 0; frame < 120; ++frame) engine.RunFrame(kFrameSeconds);

  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) engine.RunFrame(kFrameSeconds);
  const std::uint64_t allocations = AllocationsSoFar() - allocationsBefore;
  state.counters["voices"] = engine.GetAudio().VoicesInUse();
  state.counters["allocations/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AudioFrame)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// Synthesis of one sound effect, the first time it is played; for music, decoding the whole
// file, as --export-sounds does (the game streams it instead).
void BM_ClipSynthesis(benchmark::State& state) {
  const auto clip = static_cast<int>(state.range(0));
  const ClipInfo& info = GameSounds::Clips()[static_cast<std::size_t>(clip)];
  state.SetLabel(std::string(info.name) + (info.music ? " (decoded)" : ""));
  for (auto _ : state) {
    ClipLibrary library(FindMusicFolder(), GameSounds::Clips());
    benchmark::DoNotOptimize(library.Samples(clip).samples.data());
  }
  state.counters["seconds of sound"] = info.seconds;
}
BENCHMARK(BM_ClipSynthesis)
    ->DenseRange(0, static_cast<int>(GameSounds::Clips().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// Decoding the music as the speakers' device does while it streams: one buffer of 16384 frames
// (0.37 s of sound) of a pursuit track with every layer in and fading, with the allocations it
// makes (none).
void BM_MusicStreamBuffer(benchmark::State& state) {
  const MusicTrack track = *FindMusicTrack("RunMusicA");
  std::vector<std::vector<unsigned char>> files(static_cast<std::size_t>(track.Layers()));
  std::string error;
  bool read = true;
  for (int layer = 0; layer < track.Layers() && read; ++layer) {
    read =
        MusicStream::ReadFile(FindMusicFolder() / track.FileName(layer), files[static_cast<std::size_t>(layer)], error);
  }
  LayeredMusicStream stream;
  if (!read || !stream.Open(files, track, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::int16_t> buffer(16384 * 2);
  LayeredMusicStream::Gains gains = {1, 0.5f, 0.25f, 0};
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  for (auto _ : state) {
    std::swap(gains[1], gains[3]);
    benchmark::DoNotOptimize(stream.Read(buffer.data(), 16384, true, gains));
  }
  state.counters["allocations/buffer"] = benchmark::Counter(
      static_cast<double>(AllocationsSoFar() - allocationsBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MusicStreamBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
