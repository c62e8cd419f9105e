#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/GameSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicTrack.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ravelmoor {
namespace {

// The real OpenAL path, with OpenAL Soft's own wave-file writer standing in for a sound card:
// buffers are filled from the clips, music streams from its file, sources play and end, and what
// they mix is not silence.
class AudioSpeakersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the removal clears
    // what an earlier process with the same id may have left.
    folder_ = std::filesystem::temp_directory_path() / ("ravelmoor-speakers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before OpenAL Soft is told to read it.
    std::ofstream(folder_ / "alsoft.conf") << "[wave]\nfile = " << (folder_ / "mixed.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", (folder_ / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // An engine that sounds through the wave writer, with the game's clips; its warnings and errors
  // gather in warnings_.
  std::unique_ptr<Engine> SpeakerEngine() {
    EngineConfig config;
    config.contentDir = RAVELMOOR_TEST_CONTENT_DIR;
    config.dataDir = folder_ / "data";
    config.silentAudio = false;
    auto engine = std::make_unique<Engine>(config);
    engine->GetLog().SetStderrEnabled(false);
    engine->GetLog().AddSink([this](LogLevel level, std::string_view line) {
      if (level != LogLevel::Info) warnings_.emplace_back(line);
    });
    engine->GetAudio().UseClips(GameSounds::Clips());
    EXPECT_TRUE(engine->GetContent().LoadProject());
    EXPECT_EQ(engine->GetAudio().Recorder(), nullptr) << (warnings_.empty() ? "" : warnings_[0]);
    return engine;
  }
  // Samples of what the wave writer mixed that are well above silence, and all its samples.
  std::pair<std::size_t, std::size_t> LoudSamplesMixed() const {
    std::ifstream file(folder_ / "mixed.wav", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t loud = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
      const auto sample = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
      if (sample > 300 || sample < -300) ++loud;
    }
    return {loud, bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0};
  }

  std::filesystem::path folder_;
  std::vector<std::string> warnings_;
};

TEST_F(AudioSpeakersTest, SourcesPlayEndAndMixIntoTheOutput) {
  {
    const std::unique_ptr<Engine> speakers = SpeakerEngine();
    Engine& engine = *speakers;
    const std::string scene = R"({ "objects": [
      { "name": "Coin", "components": [ { "type": "AudioSource", "clip": "Coin" } ] },
      { "name": "Siren", "position": [3, 0, 4], "components": [
        { "type": "AudioSource", "clip": "SirenYelp", "loop": true, "spatialBlend": 1 } ] },
      { "name": "Music", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "loop": true } ] },
      { "name": "Jingle", "components": [ { "type": "AudioSource", "clip": "IntroJingle", "pitch": 8 } ] },
      { "name": "Ears", "components": [ { "type": "AudioListener" } ] } ] })";
    ASSERT_TRUE(engine.GetWorld().LoadSceneNow("Speakers", &scene));
    AudioSource& coin = *engine.GetWorld().Find("Coin")->GetComponent<AudioSource>();
    AudioSource& siren = *engine.GetWorld().Find("Siren")->GetComponent<AudioSource>();
    AudioSource& music = *engine.GetWorld().Find("Music")->GetComponent<AudioSource>();
    // 3.2 s of music at eight times the speed: more than its first buffers hold, so it ends only
    // if the stream is refilled and its end is seen.
    AudioSource& jingle = *engine.GetWorld().Find("Jingle")->GetComponent<AudioSource>();
    coin.Play();
    siren.Play();
    music.Play();
    jingle.Play();

    // The wave writer plays in real time; the coin lasts 0.45 s, the jingle 0.41 s at its pitch.
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0, coinEnded = 0, jingleEnded = 0;
    do {
      engine.RunFrame(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (coin.IsPlaying()) coinEnded = seconds;
      if (jingle.IsPlaying()) jingleEnded = seconds;
    } while ((coin.IsPlaying() || jingle.IsPlaying()) && seconds < 5);
    EXPECT_FALSE(coin.IsPlaying()) << "the coin never ended";
    EXPECT_GE(coinEnded, 0.4) << "the coin ended before its length";
    EXPECT_FALSE(jingle.IsPlaying()) << "the streamed jingle never ended";
    EXPECT_GE(jingleEnded, 0.35) << "the streamed jingle ended before its length: its stream was not refilled";
    EXPECT_TRUE(siren.IsPlaying()) << "a loop plays on";
    EXPECT_TRUE(music.IsPlaying()) << "the music streams on";
    EXPECT_EQ(engine.GetAudio().VoicesInUse(), 2);
    music.Stop();
    engine.RunFrame(0.02);
    EXPECT_EQ(engine.GetAudio().VoicesInUse(), 1);
    EXPECT_TRUE(warnings_.empty()) << warnings_[0];
  }

  const auto [loud, samples] = LoudSamplesMixed();
  ASSERT_GT(samples, 500u);
  EXPECT_GT(loud, samples / 10) << "the output is all but silent";
}

// The application in the background: the paused device holds a sound where it is, and it plays
// on to its end after the resume. Low memory frees the idle clips' buffers, not a playing one's,
// and a freed clip plays again when asked.
TEST_F(AudioSpeakersTest, APausedDeviceHoldsItsSoundsAndLowMemoryFreesOnlyIdleBuffers) {
  const std::unique_ptr<Engine> speakers = SpeakerEngine();
  Engine& engine = *speakers;
  const std::string scene = R"({ "objects": [
    { "name": "Coin", "components": [ { "type": "AudioSource", "clip": "Coin" } ] },
    { "name": "Siren", "components": [ { "type": "AudioSource", "clip": "SirenYelp", "loop": true } ] } ] })";
  ASSERT_TRUE(engine.GetWorld().LoadSceneNow("Speakers", &scene));
  AudioSource& coin = *engine.GetWorld().Find("Coin")->GetComponent<AudioSource>();
  AudioSource& siren = *engine.GetWorld().Find("Siren")->GetComponent<AudioSource>();
  const auto playFor = [&engine](double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
      engine.RunFrame(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  // Paused before the coin starts, so that however slow the machine, nothing of it is mixed yet.
  engine.GetAudio().SetPaused(true);
  coin.Play();
  siren.Play();
  engine.RunFrame(0.02);
  playFor(1.0);  // twice the coin's length
  EXPECT_TRUE(coin.IsPlaying()) << "the paused coin played on";
  engine.GetAudio().SetPaused(false);
  playFor(1.0);
  EXPECT_FALSE(coin.IsPlaying()) << "the resumed coin never ended";

  EXPECT_EQ(engine.GetAudio().DropRebuildable(), 1) << "the coin's buffer goes, the playing siren's stays";
  EXPECT_EQ(engine.GetAudio().DropRebuildable(), 0);
  coin.Play();
  engine.RunFrame(0.02);
  EXPECT_TRUE(coin.IsPlaying()) << "a freed clip is made again";
  EXPECT_TRUE(siren.IsPlaying());
}

// A pursuit track streams its stems through one voice at the gains its source gives them: with
// every layer out it is silence, with only the bed in it sounds, and the source's volume governs
// the layers it lets in.
TEST_F(AudioSpeakersTest, ALayeredTrackSoundsOnlyTheLayersItsSourceLetsIn) {
  struct Case {
    std::array<float, MusicTrack::kMaxLayers> layers;
    float volume;
    bool heard;
  };
  for (const Case& c : {Case{{0, 0, 0, 0}, 1, false}, Case{{1, 0, 0, 0}, 1, true}, Case{{1, 1, 1, 1}, 0, false}}) {
    {
      const std::unique_ptr<Engine> speakers = SpeakerEngine();
      Engine& engine = *speakers;
      const std::string scene = R"({ "objects": [
        { "name": "Music", "components": [ { "type": "AudioSource", "clip": "RunMusicA", "loop": true } ] } ] })";
      ASSERT_TRUE(engine.GetWorld().LoadSceneNow("Speakers", &scene));
      AudioSource& music = *engine.GetWorld().Find("Music")->GetComponent<AudioSource>();
      music.layerVolumes = c.layers;
      music.volume = c.volume;
      music.Play();
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 1.0) {
        engine.RunFrame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      EXPECT_TRUE(music.IsPlaying());
      EXPECT_TRUE(warnings_.empty()) << warnings_[0];
    }
    const auto [loud, samples] = LoudSamplesMixed();
    ASSERT_GT(samples, 500u);
    EXPECT_EQ(loud > samples / 10, c.heard)
        << loud << " loud samples of " << samples << ", layers " << c.layers[0] << " " << c.layers[1] << " "
        << c.layers[2] << " " << c.layers[3] << ", volume " << c.volume;
  }
}

}  // namespace
}  // namespace ravelmoor
