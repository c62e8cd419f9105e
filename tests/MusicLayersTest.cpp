#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "audio/MusicController.h"
#include "audio/MusicTracks.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/LayeredMusicStream.h"
#include "platform/audio/MusicFolder.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/SilentAudioDevice.h"
#include "police/PoliceSpawner.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using Layers = std::array<float, MusicTrack::kMaxLayers>;

std::string Show(const Layers& layers) {
  std::ostringstream text;
  for (float gain : layers) text << gain << " ";
  return text.str();
}

// A run with nothing driving, so the heat stays where the test puts it; past its first tick the
// spawner ticks too seldom to bring police in by itself, so the test brings them. Four police brought in or
// wrecked past full heat are the music's peak.
constexpr std::string_view kRunScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "RunManager", "components": [{"type": "LevelManager", "maxHeat": 20}]},
  {"name": "Pools", "components": [{"type": "PoolManager", "poolObjects": [
    {"objectName": "PoliceCar", "poolAmount": 4, "objectTemplate": "SpawnerProbeCar"},
    {"objectName": "PoliceVan", "poolAmount": 4, "objectTemplate": "SpawnerProbeVan"}]}]},
  {"name": "Spawner", "components": [{"type": "PoliceSpawner", "numberOfCarsToSpawn": 10,
    "policeSpawnTime": 1000, "spawnPoints": ["Gate"]}]},
  {"name": "Gate", "position": [10, 0, 40]},
  {"name": "Target", "position": [10, 0, 80]},
  {"name": "PlayerSpawner", "components": [{"type": "PlayerSpawner", "player": "Target"}]},
  {"name": "Music", "components": [{"type": "MusicController", "masterMusicVolume": 0.8, "pursuitAtPeak": 4,
      "mainMenuMusic": "Music/Menu", "gameMusic": "Music/Run", "policeSiren": "Music/Siren",
      "gameMusics": ["RunMusicA"]}],
    "children": [
      {"name": "Menu", "components": [{"type": "AudioSource", "clip": "MenuMusic", "loop": true}]},
      {"name": "Run", "components": [{"type": "AudioSource", "clip": "RunMusicA", "loop": true,
        "channel": "Music"}]},
      {"name": "Siren", "components": [{"type": "AudioSource", "clip": "SirenWail", "loop": true}]}]}
]})";

class MusicLayersTest : public EngineFixture {
 protected:
  MusicLayersTest() { RegisterGameTypes(GetEngine()); }

  void SetUp() override {
    ASSERT_TRUE(LoadScene(kRunScene, "GameScene")) << (errors.empty() ? "" : errors.back());
    RunFrames(1);
  }
  PoliceSpawner& Spawner() { return *PoliceSpawner::instance.Get(); }
  const AudioSource* RunMusic() { return MusicController::Instance->gameMusic.Get(); }
  // What the device was last told about the run music: the layers as the speakers mix them.
  VoiceSettings Heard() {
    const std::vector<AudioRecord> records = GetEngine().GetAudio().Recorder()->RecordsOf(RunMusic());
    EXPECT_FALSE(records.empty()) << "the run music plays";
    return records.empty() ? VoiceSettings{} : records.back().settings;
  }
};

struct PursuitStep {
  float heat;    // of 20
  int bring;     // police brought into play at this step
  int wreck;     // of those in play, wrecked at this step
  Layers heard;  // bed, drums, lead, brass
};

// The heat rises through its ceiling and the police keep coming: each step holds long enough
// for the fades to settle and is read from what the device plays.
TEST_F(MusicLayersTest, TheLayersFollowTheHeatAndPastItThePoliceAndWrecks) {
  const std::vector<PursuitStep> steps = {
      {0, 0, 0, {1, 0, 0, 0}},
      {5, 0, 0, {1, 0.5f, 0, 0}},
      {10, 0, 0, {1, 1, 0, 0}},
      {15, 0, 0, {1, 1, 0.5f, 0}},
      {19, 0, 0, {1, 1, 0.9f, 0}},
      // The spawner's own first tick, 3 s into the run, brought one car in already.
      {20, 0, 0, {1, 1, 1, 0.25f}},
      {20, 1, 0, {1, 1, 1, 0.5f}},
      {20, 0, 1, {1, 1, 1, 0.75f}},
      {20, 1, 0, {1, 1, 1, 1}},
      {20, 1, 1, {1, 1, 1, 1}},
  };
  for (const PursuitStep& step : steps) {
    LevelManager::Instance->heat = step.heat;
    for (int i = 0; i < step.bring; ++i) Spawner().SpawnCar();
    for (int i = 0; i < step.wreck; ++i) Spawner().RemoveGOfromList(*Spawner().policeCars.front().Get());
    RunSeconds(3);
    const VoiceSettings heard = Heard();
    for (std::size_t layer = 0; layer < heard.layers.size(); ++layer) {
      EXPECT_NEAR(heard.layers[layer], step.heard[layer], 1e-4)
          << "heat " << step.heat << ", police " << Spawner().CarsSpawned() << ", wrecks "
          << Spawner().VehiclesWrecked() << ": heard " << Show(heard.layers) << "layer " << layer;
    }
    EXPECT_FLOAT_EQ(heard.volume, 0.8f) << "the music's volume stays the controller's";
  }
}

// From bed alone to every layer at once, each layer moves a frame's share of its fade at most,
// and the player's music volume still governs the whole.
TEST_F(MusicLayersTest, ALayerFadesInOverSecondsUnderTheMusicVolume) {
  GetEngine().GetAudio().Mixer().SetVolume(AudioChannel::Music, 0.5f);
  GetEngine().GetAudio().Recorder()->ClearRecords();
  LevelManager::Instance->heat = 20;
  for (int i = 0; i < 4; ++i) Spawner().SpawnCar();
  RunSeconds(3);
  const std::vector<AudioRecord> records = GetEngine().GetAudio().Recorder()->RecordsOf(RunMusic());
  ASSERT_GE(records.size(), 90u) << "two seconds of fading, a change every frame";
  Layers before = {1, 0, 0, 0};
  for (const AudioRecord& record : records) {
    for (std::size_t layer = 0; layer < before.size(); ++layer) {
      EXPECT_LE(std::abs(record.settings.layers[layer] - before[layer]), 0.02f / 2 + 1e-5f)
          << "at " << record.time << " s, layer " << layer << ": " << Show(record.settings.layers);
    }
    EXPECT_FLOAT_EQ(record.settings.volume, 0.8f * 0.5f);
    before = record.settings.layers;
  }
  EXPECT_EQ(Show(before), Show({1, 1, 1, 1}));
}

// After the death the music plays on as it was, though police still crash into wrecks.
TEST_F(MusicLayersTest, TheLayersHoldAfterTheDeath) {
  LevelManager::Instance->heat = 20;
  Spawner().SpawnCar();
  RunSeconds(5);
  const std::string before = Show(Heard().layers);
  ASSERT_EQ(before, Show({1, 1, 1, 0.5f})) << "the spawner's first tick brought another car in";
  GameManager::instance->dead = true;
  while (!Spawner().policeCars.empty()) Spawner().RemoveGOfromList(*Spawner().policeCars.front().Get());
  RunSeconds(3);
  EXPECT_EQ(Show(Heard().layers), before);
}

// A new run starts from its own start's layers, not from the last run's peak.
TEST_F(MusicLayersTest, ARunStartsWithTheBedAlone) {
  LevelManager::Instance->heat = 20;
  for (int i = 0; i < 4; ++i) Spawner().SpawnCar();
  RunSeconds(3);
  ASSERT_EQ(Show(Heard().layers), Show({1, 1, 1, 1}));
  ASSERT_TRUE(LoadScene(kRunScene, "GameScene"));
  MusicController::Instance->SettingMusic();
  RunFrames(1);
  const std::vector<AudioRecord> records = GetEngine().GetAudio().Recorder()->RecordsOf(RunMusic());
  const auto start = std::find_if(records.rbegin(), records.rend(),
                                  [](const AudioRecord& record) { return record.kind == AudioRecord::Kind::Start; });
  ASSERT_NE(start, records.rend());
  EXPECT_EQ(Show(start->settings.layers), Show({1, 0, 0, 0}));
}

std::vector<std::vector<unsigned char>> StemsOf(const MusicTrack& track) {
  std::vector<std::vector<unsigned char>> files(static_cast<std::size_t>(track.Layers()));
  std::string error;
  for (int layer = 0; layer < track.Layers(); ++layer) {
    EXPECT_TRUE(
        MusicStream::ReadFile(FindMusicFolder() / track.FileName(layer), files[static_cast<std::size_t>(layer)], error))
        << error;
  }
  return files;
}

// Going round its loop while a layer fades in, a pursuit track plays each stem's own frame at
// each moment: the stems were decoded apart, whole, and summed here at the gains the stream had.
TEST(LayeredMusicStreamTest, TheStemsStaySampleAlignedAcrossTheLoopJoin) {
  for (const std::string_view name : {"RunMusicA", "RunMusicB", "RunMusicC"}) {
    const MusicTrack& track = *FindMusicTrack(name);
    ASSERT_TRUE(track.Layered());
    std::vector<ClipSamples> stems;
    for (int layer = 0; layer < track.Layers(); ++layer) {
      stems.push_back(MusicStream::DecodeFile(FindMusicFolder() / track.FileName(layer), track));
      ASSERT_EQ(stems.back().problem, "");
    }
    const std::vector<std::vector<unsigned char>> files = StemsOf(track);
    LayeredMusicStream stream;
    std::string error;
    const LayeredMusicStream::Gains before = {1, 0, 1, 0.5f}, after = {1, 1, 1, 0.5f};
    ASSERT_TRUE(stream.Open(files, track, error, before)) << error;
    const long lead = MusicTrack::kSampleRate, skipped = track.Frames() - lead;
    std::vector<float> skip(static_cast<std::size_t>(skipped) * 2), heard(static_cast<std::size_t>(2 * lead) * 2);
    ASSERT_EQ(stream.Read(skip.data(), static_cast<int>(skipped), true, before), skipped);
    ASSERT_EQ(stream.Read(heard.data(), static_cast<int>(2 * lead), true, after), 2 * lead);

    float worst = 0;
    long worstAt = 0;
    for (long k = 0; k < 2 * lead; ++k) {
      // The stream crosses over from the lead-out for its first frames past the join.
      if (k >= lead && k < lead + MusicStream::kCrossFrames) continue;
      const long frame = k < lead ? skipped + k : track.LoopStartFrame() + (k - lead);
      const float toward = static_cast<float>(k + 1) / static_cast<float>(2 * lead);
      for (int c = 0; c < 2; ++c) {
        float expected = 0;
        for (std::size_t layer = 0; layer < stems.size(); ++layer) {
          const float gain = before[layer] + toward * (after[layer] - before[layer]);
          expected += gain * stems[layer].samples[static_cast<std::size_t>(2 * frame + c)];
        }
        const float off = std::abs(heard[static_cast<std::size_t>(2 * k + c)] - expected);
        if (off > worst) worst = off, worstAt = k;
      }
    }
    EXPECT_LT(worst, 1e-4f) << name << ": " << worst << " off at frame " << worstAt
                            << " of the two seconds around the join";
  }
}

// Music from another build or a damaged install names the stem that is wrong, and stays silent.
TEST(LayeredMusicStreamTest, AStemThatIsNotTheTracksIsRefusedNamingIt) {
  const MusicTrack& track = *FindMusicTrack("RunMusicA");
  std::vector<std::vector<unsigned char>> stems = StemsOf(track);
  std::vector<std::vector<unsigned char>> otherDrums = stems;
  otherDrums[1] = StemsOf(*FindMusicTrack("RunMusicB"))[1];
  const std::vector<std::vector<unsigned char>> tooFew(stems.begin(), stems.begin() + 3);
  struct Case {
    const char* what;
    const std::vector<std::vector<unsigned char>>& files;
    const char* error;
  };
  for (const Case& c : {Case{"another track's drums", otherDrums, "RunMusicA-drums.ogg lasts"},
                        Case{"three stems of four", tooFew, "RunMusicA has 4 layers, 3 files were given"}}) {
    LayeredMusicStream stream;
    std::string error;
    EXPECT_FALSE(stream.Open(c.files, track, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(stream.IsOpen()) << c.what;
  }
  const ClipSamples missing = LayeredMusicStream::DecodeFiles("/no/such/folder", track);
  EXPECT_NE(missing.problem.find("/no/such/folder/RunMusicA-bed.ogg"), std::string::npos) << missing.problem;
  EXPECT_EQ(missing.Frames(), static_cast<std::size_t>(track.Frames())) << "silence of the track's length";
}

}  // namespace
}  // namespace ravelmoor::testing
