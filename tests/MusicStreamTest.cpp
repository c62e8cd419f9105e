/*
 * Runs the shipped music files through MusicStream and compares what comes out with each track's
 * entry in the table. The helpers supply the two things a stream is opened from, the file's bytes
 * and the track's description. Reading follows a successful Open, and each Read carries on from
 * where the last one stopped. The tests cover the two ways a piece can end, looping or stopping,
 * and then the refusals, where a bad or missing file must give a reason and silence.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/MusicTracks.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MusicFolder.h"
#include "platform/audio/MusicStream.h"

namespace ravelmoor {
namespace {

using ::testing::HasSubstr;

// Dereferences the lookup unchecked, so the name must be in the table. The caller gets its own
// copy.
MusicTrack Track(std::string_view name) { return *FindMusicTrack(name); }

// A failed read is recorded without stopping the test, and whatever bytes were read are still
// returned.
std::vector<unsigned char> FileOf(const std::string& file) {
  std::vector<unsigned char> bytes;
  std::string error;
  EXPECT_TRUE(MusicStream::ReadFile(FindMusicFolder() / file, bytes, error)) << error;
  return bytes;
}

TEST(MusicStreamTest, EveryTrackIsStereoOfItsLengthAndLoop) {
  const ClipLibrary clips(FindMusicFolder(), GameSounds::Clips());
  for (const MusicTrack& track : kMusicTracks) {
    for (int layer = 0; layer < track.Layers(); ++layer) {
      const std::vector<unsigned char> bytes = FileOf(track.FileName(layer));
      MusicStream stream;
      std::string error;
      // Checked without ending the test, so one bad stem does not hide the results of the others.
      // The layer number tells the stream which of the track's files it was given.
      EXPECT_TRUE(stream.Open(bytes, track, error, layer)) << error;
    }
    EXPECT_TRUE(clips.Find(track.name)) << track.name << " is a clip content can name";
  }
}

// What the game hears after the loop's end is the loop's start, frame for frame.
TEST(MusicStreamTest, ALoopingStreamCarriesOnFromTheLoopStart) {
  const MusicTrack track = Track("MenuMusic");
  const std::vector<unsigned char> bytes = FileOf(track.FileName(0));
  MusicStream stream;
  std::string error;
  ASSERT_TRUE(stream.Open(bytes, track, error)) << error;

  // Both are frames. A stereo frame takes two samples, which is why buffers and indexes are
  // doubled.
  constexpr int kChunk = 16384, kPastTheEnd = 5000;
  std::vector<std::int16_t> heard;
  std::vector<std::int16_t> chunk(kChunk * 2);
  while (static_cast<long>(heard.size()) / 2 < track.Frames() + kPastTheEnd) {
    const int frames = stream.Read(chunk.data(), kChunk, true);
    // The whole chunk is appended below, so a short read would leave old samples in the
    // comparison.
    ASSERT_EQ(frames, kChunk) << "a loop never runs dry";
    heard.insert(heard.end(), chunk.begin(), chunk.end());
  }
  // The chunks overshoot the wanted length, and the position must count that too: with 7000 frames
  // read past the end, it is the loop start plus 7000.
  EXPECT_EQ(stream.Position(), track.LoopStartFrame() + static_cast<long>(heard.size()) / 2 - track.Frames());

  MusicStream again;
  ASSERT_TRUE(again.Open(bytes, track, error)) << error;
  // The reference is a straight pass from the beginning without looping, so it reaches the loop
  // start with no join before it.
  std::vector<std::int16_t> start(static_cast<std::size_t>(track.LoopStartFrame() + kPastTheEnd) * 2);
  ASSERT_EQ(again.Read(start.data(), static_cast<int>(track.LoopStartFrame() + kPastTheEnd), false),
            track.LoopStartFrame() + kPastTheEnd);
  // Over the cross-over the two codings of the same frames differ by the codec's noise only.
  int crossing = 0, after = 0;
  for (int i = 0; i < kPastTheEnd * 2; ++i) {
    const std::size_t heardAt = static_cast<std::size_t>(track.Frames()) * 2 + static_cast<std::size_t>(i);
    const std::size_t loopAt = static_cast<std::size_t>(track.LoopStartFrame()) * 2 + static_cast<std::size_t>(i);
    // The index counts samples, hence the doubled limit: the join's blended frames get the loose
    // bound, later ones the tight one.
    int& largest = i < MusicStream::kCrossFrames * 2 ? crossing : after;
    largest = std::max(largest, std::abs(heard[heardAt] - start[loopAt]));
  }
  EXPECT_LE(crossing, 4000) << "an eighth of full scale at most: the same moment of the music";
  EXPECT_LE(after, 1) << "then the loop's own frames";
}

TEST(MusicStreamTest, APiecePlayedOnceEnds) {
  const MusicTrack track = Track("GameOverSting");
  const std::vector<unsigned char> bytes = FileOf(track.FileName(0));
  MusicStream stream;
  std::string error;
  ASSERT_TRUE(stream.Open(bytes, track, error)) << error;
  // Asks for 100 frames too many, so the count returned has to come from the end of the piece and
  // not from the request.
  std::vector<float> all(static_cast<std::size_t>(track.Frames() + 100) * 2);
  EXPECT_EQ(stream.Read(all.data(), static_cast<int>(track.Frames() + 100), false), track.Frames());
  EXPECT_EQ(stream.Read(all.data(), 100, false), 0);
}

TEST(MusicStreamTest, AFileThatIsNotTheTracksIsRefusedSayingWhy) {
  const std::vector<unsigned char> jingle = FileOf("IntroJingle.ogg");
  const std::vector<unsigned char> menu = FileOf("MenuMusic.ogg");
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    MusicTrack track;
    // A fragment of the expected message. The cut file is held only to naming itself, while the
    // other track's file and the other loop must also state the mismatch.
    const char* says;
  } const cases[] = {
      {"not Ogg at all", std::vector<unsigned char>(4000, 'x'), Track("MenuMusic"), "MenuMusic.ogg: "},
      {"another track's file", jingle, Track("GameOverSting"), "GameOverSting.ogg lasts"},
      {"cut short", std::vector<unsigned char>(menu.begin(), menu.begin() + menu.size() / 2), Track("MenuMusic"),
       "MenuMusic.ogg"},
      {"another loop", menu, MusicTrack{"MenuMusic", 112 * 64, 3 * kStepsPerBar, 31 * kStepsPerBar, 0},
       "loops from frame"},
  };
  for (const Case& c : cases) {
    MusicStream stream;
    std::string error;
    EXPECT_FALSE(stream.Open(c.bytes, c.track, error)) << c.what;
    EXPECT_THAT(error, HasSubstr(c.says)) << c.what;
    EXPECT_FALSE(stream.IsOpen());
    std::int16_t out[64];
    // The call asks for looping, so even a loop must return no frames here.
    EXPECT_EQ(stream.Read(out, 32, true), 0) << c.what << ": a stream that did not open plays nothing";
  }
}

TEST(MusicStreamTest, AMissingFileDecodesToSilenceWithTheReason) {
  const ClipSamples clip = MusicStream::DecodeFile("/no/such/folder/MenuMusic.ogg", Track("MenuMusic"));
  EXPECT_THAT(clip.problem, HasSubstr("cannot open /no/such/folder/MenuMusic.ogg"));
  EXPECT_EQ(clip.Frames(), static_cast<std::size_t>(Track("MenuMusic").Frames())) << "the length the game relies on";
  // This would also hold for an empty clip; the length check before it rules that out.
  EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return s == 0; }));
}

}  // namespace
}  // namespace ravelmoor
