#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/LayeredMusicStream.h"
#include "platform/audio/MusicFolder.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/WavFile.h"

namespace ravelmoor {
namespace {

// What a person listening expects of each clip: how long it lasts and whether it repeats.
struct ClipExpectation {
  const char* name;
  double minSeconds, maxSeconds;
  bool loops;
};

const ClipExpectation kExpectations[] = {
    {"EngineLoop", 0.5, 4, true},      {"TyreSkid", 0.5, 4, true},
    {"SirenWail", 2, 8, true},         {"SirenYelp", 0.5, 4, true},
    {"ButtonClick", 0.02, 0.2, false}, {"Coin", 0.1, 1, false},
    {"Purchase", 0.3, 2, false},       {"Blast", 1, 4, false},
    {"BoneCrack", 0.1, 1, false},      {"Spray", 0.5, 3, false},
    {"EngineHigh", 0.5, 4, true},      {"CrashLight", 0.2, 1, false},
    {"CrashHeavy", 0.5, 3, false},     {"HelicopterRotor", 0.5, 4, true},
    {"IntroJingle", 2, 4, false},      {"MenuMusic", 60, 180, true},
    {"RunMusicA", 120, 180, true},     {"RunMusicB", 120, 180, true},
    {"RunMusicC", 120, 180, true},     {"GameOverSting", 2, 6, false},
};

// One channel of a clip's interleaved samples.
std::vector<float> Channel(const ClipSamples& clip, int channel) {
  std::vector<float> one(clip.Frames());
  for (std::size_t i = 0; i < one.size(); ++i) one[i] = clip.samples[i * clip.channels + channel];
  return one;
}

double Rms(const std::vector<float>& samples, std::size_t first, std::size_t count) {
  double sum = 0;
  for (std::size_t i = first; i < first + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// The loudest tenth of a second: how loud a clip sounds while it sounds.
double LoudestRms(const std::vector<float>& samples, int sampleRate) {
  const std::size_t window = std::min(samples.size(), static_cast<std::size_t>(sampleRate / 10));
  double loudest = 0;
  for (std::size_t first = 0; first + window <= samples.size(); first += window / 2) {
    loudest = std::max(loudest, Rms(samples, first, window));
  }
  return loudest;
}

// The value below which `fraction` of the values lie.
float Quantile(std::vector<float> values, double fraction) {
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// Names the case in a failure instead of printing its bytes.
void PrintTo(const ClipExpectation& expected, std::ostream* out) { *out << expected.name; }

std::vector<ClipExpectation> Loops() {
  std::vector<ClipExpectation> loops;
  for (const ClipExpectation& expected : kExpectations) {
    if (expected.loops) loops.push_back(expected);
  }
  return loops;
}

std::string NameOf(const ::testing::TestParamInfo<ClipExpectation>& info) { return info.param.name; }

class AudioClipTest : public ::testing::TestWithParam<ClipExpectation> {
 protected:
  const ClipSamples& Made(const char* name) { return library_.Samples(*library_.Find(name)); }

  ClipLibrary library_{FindMusicFolder(), GameSounds::Clips()};
};
class AudioLoopTest : public AudioClipTest {};

TEST_P(AudioClipTest, SoundsForASaneTimeLoudEnoughWithoutClipping) {
  const ClipExpectation& expected = GetParam();
  const std::optional<int> clip = library_.Find(expected.name);
  ASSERT_TRUE(clip.has_value()) << expected.name << " is not in the library: " << library_.Names();
  const ClipInfo& info = library_.Info(*clip);
  const ClipSamples& made = Made(expected.name);
  ASSERT_EQ(made.problem, "");
  EXPECT_EQ(made.channels, info.music ? 2 : 1) << "music is stereo, effects are placed in the world as mono";

  EXPECT_EQ(info.loops, expected.loops);
  EXPECT_EQ(made.Frames(), static_cast<std::size_t>(std::lround(info.seconds * made.sampleRate)))
      << "the library's length (used by the silent device) is the sound's length";
  EXPECT_GE(made.Seconds(), expected.minSeconds);
  EXPECT_LE(made.Seconds(), expected.maxSeconds);

  for (int channel = 0; channel < made.channels; ++channel) {
    const std::vector<float> samples = Channel(made, channel);
    const auto nonFinite = std::find_if(samples.begin(), samples.end(), [](float s) { return !std::isfinite(s); });
    ASSERT_EQ(nonFinite, samples.end()) << "sample " << (nonFinite - samples.begin()) << " is not a number";
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    EXPECT_LE(peak, 0.95f) << "too close to clipping";
    EXPECT_GE(peak, 0.3f) << "too quiet beside the other clips";
    // While it sounds, every clip is about as loud as the others: from −26 dB of full scale (a
    // click of a few hundredths of a second) to −4 dB (a siren).
    const double loudness = LoudestRms(samples, made.sampleRate);
    EXPECT_GE(loudness, 0.05) << "too quiet beside the other clips";
    EXPECT_LE(loudness, 0.63) << "too loud beside the other clips";
    if (info.music) {
      // Music plays on under everything else: from −22 to −14 dB over its whole length.
      const double whole = Rms(samples, 0, samples.size());
      EXPECT_GE(whole, 0.08);
      EXPECT_LE(whole, 0.2);
    }
    if (!expected.loops) {
      // Played once, a clip must die away by its end; cut off in mid-sound, it clicks.
      EXPECT_LE(std::abs(samples.back()), 0.02f) << "is cut off at its end";
    }
  }
}

// What the game plays of a music loop from its last second to a second past its loop start: the
// stream as it goes round, every layer in.
ClipSamples HeardAroundTheLoop(const ClipLibrary& library, int clip, std::size_t& seam) {
  const MusicTrack& track = *library.Info(clip).music;
  std::vector<std::vector<unsigned char>> files(static_cast<std::size_t>(track.Layers()));
  std::string error;
  LayeredMusicStream stream;
  ClipSamples heard;
  heard.channels = MusicTrack::kChannels;
  bool read = true;
  for (int layer = 0; layer < track.Layers() && read; ++layer) {
    read = MusicStream::ReadFile(library.MusicFile(clip, layer), files[static_cast<std::size_t>(layer)], error);
  }
  if (!read || !stream.Open(files, track, error)) {
    heard.problem = error;
    return heard;
  }
  const auto skipped = static_cast<int>(track.Frames() - MusicTrack::kSampleRate);
  heard.samples.resize(static_cast<std::size_t>(2 * MusicTrack::kSampleRate * MusicTrack::kChannels));
  std::vector<float> skip(static_cast<std::size_t>(skipped) * MusicTrack::kChannels);
  stream.Read(skip.data(), skipped, true, LayeredMusicStream::kFullGains);
  stream.Read(heard.samples.data(), 2 * MusicTrack::kSampleRate, true, LayeredMusicStream::kFullGains);
  seam = MusicTrack::kSampleRate;
  return heard;
}

// A loop is heard over and over: the jump from its last frame back to its loop start must be no
// worse than a step inside it, and it must not fade out or in around the seam. Music is held to
// the steps it takes nearly always, not its steepest: a loop point off by a little jumps to
// another moment of the music, which clicks, while its steepest steps are drum hits.
TEST_P(AudioLoopTest, MeetsItselfAtTheSeam) {
  const ClipExpectation& expected = GetParam();
  const int clip = *library_.Find(expected.name);
  const ClipInfo& info = library_.Info(clip);
  const ClipSamples& made = Made(expected.name);
  ASSERT_EQ(made.problem, "");
  std::size_t seamAt = 0;
  const ClipSamples heard = info.music ? HeardAroundTheLoop(library_, clip, seamAt) : ClipSamples{};
  ASSERT_EQ(heard.problem, "");
  const auto loopStart = static_cast<std::size_t>(info.LoopStartFrame());
  for (int channel = 0; channel < made.channels; ++channel) {
    const std::vector<float> samples = Channel(made, channel);
    std::vector<float> steps(samples.size() - 1), bends(samples.size() - 2);
    for (std::size_t i = 1; i < samples.size(); ++i) steps[i - 1] = std::abs(samples[i] - samples[i - 1]);
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
      bends[i - 1] = std::abs(samples[i + 1] - 2 * samples[i] + samples[i - 1]);
    }
    if (info.music) {
      const std::vector<float> around = Channel(heard, channel);
      const float seam = std::abs(around[seamAt] - around[seamAt - 1]);
      const float bend = std::abs(around[seamAt + 1] - 2 * around[seamAt] + around[seamAt - 1]);
      EXPECT_LE(seam, Quantile(steps, 0.99))
          << "a click at the seam: last " << around[seamAt - 1] << ", loop start " << around[seamAt];
      EXPECT_LE(bend, Quantile(bends, 0.999)) << "a kink at the seam";
      // And what follows is the loop's start: over the cross-over within the codec's noise of it,
      // then frame for frame. A loop point off by a few frames joins smoothly but into the wrong
      // moment of the music.
      float crossing = 0, after = 0;
      for (std::size_t k = 0; k + seamAt < around.size(); ++k) {
        float& largest = k < static_cast<std::size_t>(MusicStream::kCrossFrames) ? crossing : after;
        largest = std::max(largest, std::abs(around[seamAt + k] - samples[loopStart + k]));
      }
      EXPECT_LE(crossing, 0.13f) << "the join crosses into another moment of the music";
      EXPECT_LE(after, 1e-4f) << "after the join the stream plays another moment of the music";
    } else {
      const float seam = std::abs(samples[loopStart] - samples.back());
      EXPECT_LE(seam, *std::max_element(steps.begin(), steps.end()))
          << "a click at the seam: last " << samples.back() << ", first " << samples.front();
    }

    // A twentieth of a second either side of the seam against the whole clip.
    const std::size_t edge = static_cast<std::size_t>(made.sampleRate / 20);
    const double whole = Rms(samples, 0, samples.size());
    EXPECT_GE(Rms(samples, samples.size() - edge, edge), 0.1 * whole) << "the loop fades out before its seam";
    EXPECT_GE(Rms(samples, loopStart, edge), 0.1 * whole) << "the loop fades in after its seam";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryClip, AudioClipTest, ::testing::ValuesIn(kExpectations), NameOf);
INSTANTIATE_TEST_SUITE_P(EveryLoop, AudioLoopTest, ::testing::ValuesIn(Loops()), NameOf);

TEST(AudioClipLibraryTest, EveryClipIsExpectedAndNamesAreExact) {
  const ClipLibrary library(FindMusicFolder(), GameSounds::Clips());
  ASSERT_EQ(library.Count(), static_cast<int>(std::size(kExpectations)))
      << "a clip was added or removed; list it above: " << library.Names();
  for (const ClipExpectation& expected : kExpectations) EXPECT_TRUE(library.Find(expected.name)) << expected.name;
  EXPECT_FALSE(library.Find("sirenwail")) << "names are compared exactly";
  EXPECT_FALSE(library.Find(""));
}

TEST(AudioClipLibraryTest, SynthesisIsTheSameEveryTimeAndOnAnyThread) {
  ClipLibrary first(FindMusicFolder(), GameSounds::Clips()), second(FindMusicFolder(), GameSounds::Clips());
  const int blast = *first.Find("Blast");
  const int coin = *first.Find("Coin");
  const std::vector<float> coinBefore = first.Samples(coin).samples;
  first.PrepareAllInBackground();
  EXPECT_TRUE(first.Samples(blast).samples == second.Samples(blast).samples);
  EXPECT_TRUE(first.Samples(coin).samples == coinBefore) << "a clip already made is kept";
}

TEST(AudioClipLibraryTest, ExportWritesAPlayableWaveFilePerClip) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ravelmoor-wav-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ClipSamples clip;
  clip.sampleRate = 8000;
  clip.samples = {0.0f, 0.5f, -1.0f, 2.0f};  // out of range is clamped, not wrapped
  std::string error;
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  ASSERT_TRUE(WavFile::Write(folder / "four.wav", clip, error)) << error;

  std::ifstream file(folder / "four.wav", std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u + 8u);
  auto word = [&](std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
  };
  auto half = [&](std::size_t at) { return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8); };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(word(4), 44 + 8 - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(half(22), 1) << "mono";
  EXPECT_EQ(word(24), 8000);
  EXPECT_EQ(half(34), 16) << "bits per sample";
  EXPECT_EQ(word(40), 8);
  EXPECT_EQ(half(44), 0);
  EXPECT_EQ(half(46), 16384);
  EXPECT_EQ(half(48), -32767);
  EXPECT_EQ(half(50), 32767);

  EXPECT_FALSE(WavFile::Write(folder / "no such folder" / "x.wav", clip, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor
