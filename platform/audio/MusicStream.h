#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MusicTrack.h"

// stb_vorbis's decoder, kept out of the header.
struct stb_vorbis;

namespace ravelmoor {

// Decodes one music file a piece at a time, going back to the track's loop start at its end.
// The decoder works in memory given up front, so reading allocates nothing. Going round, it
// crosses over from the file's lead-out (the loop's start as coded after its end) to the loop's
// start itself: the two differ only by the codec's noise, which would otherwise jump at the join.
class MusicStream {
 public:
  MusicStream();
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // The whole file, or false with the reason in `error`.
  static bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error);
  // Decodes a whole music file; on failure the samples are silence and `problem` says why.
  static ClipSamples DecodeFile(const std::filesystem::path& path, const MusicTrack& track);

  // `bytes` (a whole file) must stay untouched while the stream is open. Fails, saying why, when
  // the file is no Ogg Vorbis, is not stereo at 44.1 kHz, or does not have the track's length
  // and loop: music rendered for another build of the game. A layered track opens one stem a stream.
  bool Open(const std::vector<unsigned char>& bytes, const MusicTrack& track, std::string& error, int layer = 0);
  void Close();
  bool IsOpen() const { return decoder_ != nullptr; }

  // Up to `frames` interleaved stereo frames into `out`; at the end of the track a looping stream
  // carries on from the loop start, any other returns fewer frames, then 0.
  int Read(std::int16_t* out, int frames, bool loop);
  int Read(float* out, int frames, bool loop);
  long Position() const { return position_; }

  static constexpr int kCrossFrames = 2048;

 private:
  template <class Sample>
  int ReadFrames(Sample* out, int frames, bool loop);

  // At the loop's end: decodes the lead-out to cross from and goes back to the loop's start.
  bool GoRound();

  std::unique_ptr<char[]> workspace_;
  std::unique_ptr<float[]> leadOut_;  // kCrossFrames stereo frames
  int crossed_ = kCrossFrames;        // frames of the cross-over played; kCrossFrames when none is due
  ::stb_vorbis* decoder_ = nullptr;
  long position_ = 0;
  long frames_ = 0;
  long loopStart_ = 0;
};

}  // namespace ravelmoor
