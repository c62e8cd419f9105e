/*
 * Mixes the layers of a music track into one interleaved buffer. Open gives each layer its own
 * MusicStream and sets the starting gains; both Read overloads end in ReadFrames, which sums the
 * layers chunk by chunk in floats and converts to the output type last. gains_ carries over
 * between reads as the start of the next ramp. A layerCount_ of 0 sends reads straight to the
 * first stream.
 */
#include "platform/audio/LayeredMusicStream.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace ravelmoor {

namespace {

constexpr int kChannels = MusicTrack::kChannels;

}  // namespace

LayeredMusicStream::LayeredMusicStream()
    : piece_(std::make_unique<float[]>(static_cast<std::size_t>(kChunkFrames) * kChannels)),
      mix_(std::make_unique<float[]>(static_cast<std::size_t>(kChunkFrames) * kChannels)) {}

ClipSamples LayeredMusicStream::DecodeFiles(const std::filesystem::path& folder, const MusicTrack& track) {
  if (!track.Layered()) return MusicStream::DecodeFile(folder / track.FileName(0), track);
  ClipSamples clip;
  clip.sampleRate = MusicTrack::kSampleRate;
  clip.channels = kChannels;
  // Filled with silence up front, so a track that cannot be read still comes back at its full
  // length.
  clip.samples.assign(static_cast<std::size_t>(track.Frames() * kChannels), 0.0f);
  std::vector<std::vector<unsigned char>> files(static_cast<std::size_t>(track.Layers()));
  std::string error;
  for (int layer = 0; layer < track.Layers() && error.empty(); ++layer) {
    MusicStream::ReadFile(folder / track.FileName(layer), files[static_cast<std::size_t>(layer)], error);
  }
  LayeredMusicStream stream;
  if (!error.empty() || !stream.Open(files, track, error)) {
    clip.problem = error;
    return clip;
  }
  const int read = stream.Read(clip.samples.data(), static_cast<int>(track.Frames()), false, kFullGains);
  // The frames after a short read keep the zeros assigned above.
  if (read != track.Frames()) {
    clip.problem =
        (folder / track.FileName(0)).string() + " and its other layers end after " + std::to_string(read) + " frames";
  }
  return clip;
}

bool LayeredMusicStream::Open(std::span<const std::vector<unsigned char>> files, const MusicTrack& track,
                              std::string& error, const Gains& gains) {
  Close();
  // Checked first because the loop below indexes files by layer.
  if (static_cast<int>(files.size()) != track.Layers()) {
    error = std::string(track.name) + " has " + std::to_string(track.Layers()) + " layers, " +
            std::to_string(files.size()) + " files were given";
    return false;
  }
  for (int layer = 0; layer < track.Layers(); ++layer) {
    if (!layers_[static_cast<std::size_t>(layer)].Open(files[static_cast<std::size_t>(layer)], track, error, layer)) {
      // Also closes the layers opened before this one; IsOpen looks only at the first and would
      // otherwise report a half-opened track as open.
      Close();
      return false;
    }
  }
  layerCount_ = track.Layered() ? track.Layers() : 0;
  for (std::size_t layer = 0; layer < gains_.size(); ++layer) gains_[layer] = std::clamp(gains[layer], 0.0f, 1.0f);
  return true;
}

void LayeredMusicStream::Close() {
  for (MusicStream& layer : layers_) layer.Close();
  layerCount_ = 0;
}

int LayeredMusicStream::Read(std::int16_t* out, int frames, bool loop, const Gains& gains) {
  return ReadFrames(out, frames, loop, gains);
}

int LayeredMusicStream::Read(float* out, int frames, bool loop, const Gains& gains) {
  return ReadFrames(out, frames, loop, gains);
}

template <class Sample>
int LayeredMusicStream::ReadFrames(Sample* out, int frames, bool loop, const Gains& gains) {
  if (layerCount_ == 0) return layers_[0].Read(out, frames, loop);
  const Gains from = gains_;
  int done = 0;
  while (done < frames) {
    const int wanted = std::min(kChunkFrames, frames - done);
    int got = wanted;
    std::fill(mix_.get(), mix_.get() + static_cast<std::ptrdiff_t>(wanted) * kChannels, 0.0f);
    for (int layer = 0; layer < layerCount_; ++layer) {
      const int read = layers_[static_cast<std::size_t>(layer)].Read(piece_.get(), wanted, loop);
      // A stem that runs short (a damaged file) ends the track rather than play out of step.
      got = std::min(got, read);
      const float start = from[static_cast<std::size_t>(layer)];
      // The ramp spans the whole read, not one chunk. Going from 0 to 1 over 2048 frames, the
      // first chunk ends at 1024/2048 = 0.5 and the second carries on from there.
      const float step = (std::clamp(gains[static_cast<std::size_t>(layer)], 0.0f, 1.0f) - start) / frames;
      for (int i = 0; i < read; ++i) {
        // The + 1 makes the last frame land on the target gain, where the next read's ramp begins.
        const float gain = start + step * static_cast<float>(done + i + 1);
        for (int c = 0; c < kChannels; ++c) mix_[i * kChannels + c] += gain * piece_[i * kChannels + c];
      }
    }
    Sample* into = out + static_cast<std::ptrdiff_t>(done) * kChannels;
    // Stops at the shortest layer's count, since later frames in the mix lack at least one layer.
    for (int i = 0; i < got * kChannels; ++i) {
      if constexpr (std::is_same_v<Sample, float>) {
        into[i] = mix_[i];
      } else {
        // Layers can add up to more than full scale: 0.8 + 0.7 = 1.5 would be about 49150, beyond
        // 16 bits, and is held at 32767. Float output is passed on unclamped.
        into[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix_[i] * 32767.0f, -32768.0f, 32767.0f)));
      }
    }
    done += got;
    if (got < wanted) break;
  }
  for (int layer = 0; layer < layerCount_; ++layer) {
    gains_[static_cast<std::size_t>(layer)] = std::clamp(gains[static_cast<std::size_t>(layer)], 0.0f, 1.0f);
  }
  return done;
}

}  // namespace ravelmoor
