/*
 * Turns an Ogg Vorbis file held in memory into stereo frames, on demand. Open checks the file
 * against its MusicTrack and sets the range that may play; ReadFrames then hands out frames up to
 * the end of that range, and GoRound rewinds to the loop start. They share the decoder's place in
 * the file, mirrored in position_, and crossed_, which tells how much of the fade over the join is
 * still to come. DecodeFile takes the same path with a stream of its own.
 */
#include "platform/audio/MusicStream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/host/InstalledFiles.h"

namespace ravelmoor {

namespace {

// The decoder's working memory: a 44.1 kHz stereo stream at our quality needs about 200 KB, and
// a layered track takes one a stem.
constexpr int kWorkspaceBytes = 1 << 19;

// The value of a NAME=value comment of the file, or −1.
long CommentValue(stb_vorbis* decoder, std::string_view name) {
  const stb_vorbis_comment comments = stb_vorbis_get_comment(decoder);
  for (int i = 0; i < comments.comment_list_length; ++i) {
    const std::string_view comment = comments.comment_list[i];
    // The size check makes sure there is a character to compare with '='. LOOPSTART=75776 gives
    // 75776; case matters, and a value that is no number reads as 0.
    if (comment.size() > name.size() && comment.substr(0, name.size()) == name && comment[name.size()] == '=') {
      return std::strtol(comment.data() + name.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

std::string DecoderError(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "the decoder needs more working memory";
    case VORBIS_unexpected_eof:
      return "the file ends early";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
      return "it is not an Ogg Vorbis file";
    default:
      return "the Vorbis stream is damaged (decoder error " + std::to_string(code) + ")";
  }
}

}  // namespace

MusicStream::MusicStream()
    : workspace_(std::make_unique<char[]>(kWorkspaceBytes)),
      leadOut_(std::make_unique<float[]>(static_cast<std::size_t>(kCrossFrames) * MusicTrack::kChannels)) {}

MusicStream::~MusicStream() { Close(); }

bool MusicStream::ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error) {
  return InstalledFiles::Read(path, bytes, error);
}

ClipSamples MusicStream::DecodeFile(const std::filesystem::path& path, const MusicTrack& track) {
  ClipSamples clip;
  clip.sampleRate = MusicTrack::kSampleRate;
  clip.channels = MusicTrack::kChannels;
  // Zeros for the full length up front: a failed open leaves silence of the right length, and a
  // file that ends early keeps what was decoded.
  clip.samples.assign(static_cast<std::size_t>(track.Frames() * MusicTrack::kChannels), 0.0f);
  std::vector<unsigned char> bytes;
  MusicStream stream;
  std::string error;
  if (!ReadFile(path, bytes, error) || !stream.Open(bytes, track, error)) {
    clip.problem = error;
    return clip;
  }
  const int read = stream.Read(clip.samples.data(), static_cast<int>(track.Frames()), false);
  if (read != track.Frames()) clip.problem = path.string() + " ends after " + std::to_string(read) + " frames";
  return clip;
}

bool MusicStream::Open(const std::vector<unsigned char>& bytes, const MusicTrack& track, std::string& error,
                       int layer) {
  // The old decoder lives in workspace_, which the new one takes over.
  Close();
  const std::string file = track.FileName(layer);
  stb_vorbis_alloc memory{workspace_.get(), kWorkspaceBytes};
  int code = 0;
  decoder_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &memory);
  if (!decoder_) {
    error = file + ": " + DecoderError(code);
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(decoder_);
  // In frames, not single samples: a looping track of 100000 frames needs a file of 104096,
  // lead-out included.
  const long frames = static_cast<long>(stb_vorbis_stream_length_in_samples(decoder_));
  const long loopStart = CommentValue(decoder_, "LOOPSTART");
  std::string wrong;
  // Only the first mismatch is reported. A missing LOOPSTART comes back as −1, which matches no
  // loop start, so a looping track without it is refused.
  if (info.channels != MusicTrack::kChannels || static_cast<int>(info.sample_rate) != MusicTrack::kSampleRate) {
    wrong = "has " + std::to_string(info.channels) + " channels at " + std::to_string(info.sample_rate) +
            " Hz, not stereo at 44100 Hz";
  } else if (frames != track.FileFrames()) {
    wrong = "lasts " + std::to_string(frames) + " frames, the game expects " + std::to_string(track.FileFrames());
  } else if (track.Loops() && loopStart != track.LoopStartFrame()) {
    wrong = "loops from frame " + std::to_string(loopStart) + ", the game expects " +
            std::to_string(track.LoopStartFrame());
  }
  if (!wrong.empty()) {
    Close();
    error = file + " " + wrong + "; build the music again";
    return false;
  }
  frames_ = track.Frames();  // a loop's lead-out is only crossed from
  loopStart_ = track.LoopStartFrame();
  position_ = 0;
  crossed_ = kCrossFrames;
  return true;
}

void MusicStream::Close() {
  if (decoder_) stb_vorbis_close(decoder_);
  decoder_ = nullptr;
  position_ = 0;
  // Otherwise a lead-out left from one file would be mixed into the start of the next.
  crossed_ = kCrossFrames;
}

bool MusicStream::GoRound() {
  constexpr int kChannels = MusicTrack::kChannels;
  int got = 0;
  while (got < kCrossFrames) {
    // The decoder stands at the loop's end, so what it yields next is the lead-out; the seek has
    // to wait until this is done. The size goes in as floats, the count comes back as frames.
    const int more = stb_vorbis_get_samples_float_interleaved(decoder_, kChannels, leadOut_.get() + got * kChannels,
                                                              (kCrossFrames - got) * kChannels);
    if (more == 0) break;
    got += more;
  }
  // A file without its lead-out (made by another build) still goes round, only without the cross.
  crossed_ = got == kCrossFrames ? 0 : kCrossFrames;
  if (stb_vorbis_seek(decoder_, static_cast<unsigned>(loopStart_)) == 0) return false;
  position_ = loopStart_;
  return true;
}

int MusicStream::Read(std::int16_t* out, int frames, bool loop) { return ReadFrames(out, frames, loop); }

int MusicStream::Read(float* out, int frames, bool loop) { return ReadFrames(out, frames, loop); }

template <class Sample>
int MusicStream::ReadFrames(Sample* out, int frames, bool loop) {
  if (!decoder_) return 0;
  constexpr int kChannels = MusicTrack::kChannels;
  int done = 0;
  bool wrapped = false;  // a damaged file that yields nothing after the loop start must not spin
  while (done < frames) {
    // Stops at the loop's end: asked for 4096 frames with 1000 left, the first pass gives 1000,
    // GoRound rewinds, and the next asks for 3096.
    const long wanted = std::min<long>(frames - done, frames_ - position_);
    int got = 0;
    if (wanted > 0) {
      Sample* into = out + static_cast<std::ptrdiff_t>(done) * kChannels;
      if constexpr (std::is_same_v<Sample, float>) {
        got = stb_vorbis_get_samples_float_interleaved(decoder_, kChannels, into, static_cast<int>(wanted) * kChannels);
      } else {
        got = stb_vorbis_get_samples_short_interleaved(decoder_, kChannels, into, static_cast<int>(wanted) * kChannels);
      }
      // crossed_ outlives the call, so a cross-over cut short by a small request goes on in the
      // next. The first frame has 1/2048 of the loop's start, the 1024th half, and the last is the
      // loop's start alone.
      for (int i = 0; i < got && crossed_ < kCrossFrames; ++i, ++crossed_) {
        const float toward = static_cast<float>(crossed_ + 1) / kCrossFrames;
        for (int c = 0; c < kChannels; ++c) {
          Sample& sample = into[i * kChannels + c];
          const float from = leadOut_[static_cast<std::size_t>(crossed_ * kChannels + c)];
          if constexpr (std::is_same_v<Sample, float>) {
            sample = from + toward * (sample - from);
          } else {
            // The lead-out is kept as floats and is scaled to 16 bits first. A decoded peak can go
            // over full scale; the clamp keeps the cast in range.
            const float mixed = from * 32767.0f + toward * (static_cast<float>(sample) - from * 32767.0f);
            sample = static_cast<std::int16_t>(std::lround(std::clamp(mixed, -32768.0f, 32767.0f)));
          }
        }
      }
      done += got;
      position_ += got;
    }
    if (got == 0 || position_ >= frames_) {
      // A loop shorter than the request goes round several times in one call.
      if (!loop || (got == 0 && wrapped) || !GoRound()) break;
      wrapped = true;
    } else {
      wrapped = false;
    }
  }
  return done;
}

}  // namespace ravelmoor
