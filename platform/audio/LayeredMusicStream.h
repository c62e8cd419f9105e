#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/ClipInfo.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/MusicTrack.h"

namespace ravelmoor {

// A music track's stems decoded side by side and mixed to stereo at the gains asked for. Every
// stem has the track's length and loop, and every read takes the same frames from each, so the
// stems go round together and stay sample-aligned. A change of gains is spread over the read
// that follows it, so a layer fades in or out instead of clicking. A track of one file plays
// as it is, whatever the gains.
class LayeredMusicStream {
 public:
  using Gains = std::array<float, MusicTrack::kMaxLayers>;
  static constexpr Gains kFullGains = {1, 1, 1, 1};

  LayeredMusicStream();

  // The whole track with every layer at full gain; on failure the samples are silence and
  // `problem` says why.
  static ClipSamples DecodeFiles(const std::filesystem::path& folder, const MusicTrack& track);

  // `files` holds each layer's whole file, in the track's layer order; they must stay untouched
  // while the stream is open. The layers start at `gains`. Fails, naming the file and saying why,
  // as MusicStream::Open does.
  bool Open(std::span<const std::vector<unsigned char>> files, const MusicTrack& track, std::string& error,
            const Gains& gains = kFullGains);
  void Close();
  bool IsOpen() const { return layers_[0].IsOpen(); }

  // Up to `frames` interleaved stereo frames into `out`, the layers mixed at gains moving from
  // those of the last read to `gains` (0 to 1 each); looping and ending as MusicStream::Read.
  int Read(std::int16_t* out, int frames, bool loop, const Gains& gains);
  int Read(float* out, int frames, bool loop, const Gains& gains);
  long Position() const { return layers_[0].Position(); }

 private:
  static constexpr int kChunkFrames = 1024;

  template <class Sample>
  int ReadFrames(Sample* out, int frames, bool loop, const Gains& gains);

  std::array<MusicStream, MusicTrack::kMaxLayers> layers_;
  std::unique_ptr<float[]> piece_;  // one layer's chunk, kChunkFrames stereo frames
  std::unique_ptr<float[]> mix_;    // the chunk's mix
  Gains gains_ = kFullGains;        // where the last read left the layers
  int layerCount_ = 0;
};

}  // namespace ravelmoor
