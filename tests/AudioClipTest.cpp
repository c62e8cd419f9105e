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

#include "platform/audio/ClipLibrary.h"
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
    {"IntroJingle", 1, 5, false},      {"MenuMusic", 15, 30, true},
    {"RunMusicA", 15, 30, true},       {"RunMusicB", 15, 30, true},
};

double Rms(const std::vector<float>& samples, std::size_t first, std::size_t count) {
  double sum = 0;
  for (std::size_t i = first; i < first + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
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

class AudioClipTest : public ::testing::TestWithParam<ClipExpectation> {};
class AudioLoopTest : public ::testing::TestWithParam<ClipExpectation> {};

TEST_P(AudioClipTest, SoundsForASaneTimeWithoutClipping) {
  const ClipExpectation& expected = GetParam();
  const std::optional<int> clip = ClipLibrary::Find(expected.name);
  ASSERT_TRUE(clip.has_value()) << expected.name << " is not in the library: " << ClipLibrary::Names();
  ClipLibrary library;
  const ClipSamples& made = library.Samples(*clip);
  const std::vector<float>& samples = made.samples;

  EXPECT_EQ(ClipLibrary::Info(*clip).loops, expected.loops);
  EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(ClipLibrary::Info(*clip).seconds * made.sampleRate)))
      << "the library's length (used by the silent device) is the sound's length";
  EXPECT_GE(made.Seconds(), expected.minSeconds);
  EXPECT_LE(made.Seconds(), expected.maxSeconds);

  const auto nonFinite = std::find_if(samples.begin(), samples.end(), [](float s) { return !std::isfinite(s); });
  ASSERT_EQ(nonFinite, samples.end()) << "sample " << (nonFinite - samples.begin()) << " is not a number";
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  EXPECT_LE(peak, 0.95f) << "too close to clipping";
  EXPECT_GE(peak, 0.3f) << "too quiet beside the other clips";
  EXPECT_GE(Rms(samples, 0, samples.size()), 0.02) << "all but silent";
  if (!expected.loops) {
    // Played once, a clip must die away by its end; cut off in mid-sound, it clicks.
    EXPECT_LE(std::abs(samples.back()), 0.02f) << "is cut off at its end";
  }
}

// A loop is heard over and over: the jump from its last sample to its first must be no worse
// than a step inside it, and it must not fade out or in around the seam.
TEST_P(AudioLoopTest, MeetsItselfAtTheSeam) {
  const ClipExpectation& expected = GetParam();
  ClipLibrary library;
  const ClipSamples& made = library.Samples(*ClipLibrary::Find(expected.name));
  const std::vector<float>& samples = made.samples;

  float largestStep = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
  const float seam = std::abs(samples.front() - samples.back());
  EXPECT_LE(seam, largestStep) << "a click at the seam: last " << samples.back() << ", first " << samples.front();

  // A twentieth of a second either side of the seam against the whole clip.
  const std::size_t edge = static_cast<std::size_t>(made.sampleRate / 20);
  const double whole = Rms(samples, 0, samples.size());
  EXPECT_GE(Rms(samples, samples.size() - edge, edge), 0.1 * whole) << "the loop fades out before its seam";
  EXPECT_GE(Rms(samples, 0, edge), 0.1 * whole) << "the loop fades in after its seam";
}

INSTANTIATE_TEST_SUITE_P(EveryClip, AudioClipTest, ::testing::ValuesIn(kExpectations), NameOf);
INSTANTIATE_TEST_SUITE_P(EveryLoop, AudioLoopTest, ::testing::ValuesIn(Loops()), NameOf);

TEST(AudioClipLibraryTest, EveryClipIsExpectedAndNamesAreExact) {
  ASSERT_EQ(ClipLibrary::Count(), static_cast<int>(std::size(kExpectations)))
      << "a clip was added or removed; list it above: " << ClipLibrary::Names();
  for (const ClipExpectation& expected : kExpectations) EXPECT_TRUE(ClipLibrary::Find(expected.name)) << expected.name;
  EXPECT_FALSE(ClipLibrary::Find("sirenwail")) << "names are compared exactly";
  EXPECT_FALSE(ClipLibrary::Find(""));
}

TEST(AudioClipLibraryTest, SynthesisIsTheSameEveryTimeAndOnAnyThread) {
  const int blast = *ClipLibrary::Find("Blast");
  const int coin = *ClipLibrary::Find("Coin");
  ClipLibrary first, second;
  const std::vector<float> coinBefore = first.Samples(coin).samples;
  first.PrepareAllInBackground();
  EXPECT_TRUE(first.Samples(blast).samples == second.Samples(blast).samples);
  EXPECT_TRUE(first.Samples(coin).samples == coinBefore) << "a clip already made is kept";
}

TEST(AudioClipLibraryTest, ExportWritesAPlayableWaveFilePerClip) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ravelmoor-wav-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ClipLibrary library;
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
