#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/ByteReader.h"
#include "platform/input/Input.h"
#include "replay/InputFrameFormat.h"

namespace ravelmoor {

// Reads back what InputFrameEncoder wrote, one frame at a time, and puts each frame's input into
// an Input whole, whatever a window or anything else did to it in between.
class InputFrameDecoder {
 public:
  struct Problem {
    std::string what;  // empty when the frames are sound
    std::size_t offset = 0;
  };
  // Reads every frame without playing any, so a damaged file is refused before it starts.
  // `baseOffset` is where the frames begin in the file, for the message. The frames may not add up
  // to more than `maxSeconds` as the clock counts them (a frame counts at most its longest).
  static Problem Check(std::span<const std::uint8_t> frames, std::uint32_t frameCount, std::size_t baseOffset,
                       double maxSeconds);

  InputFrameDecoder(std::span<const std::uint8_t> frames, std::uint32_t frameCount, std::size_t baseOffset = 0);

  // Goes on into frames that followed these in the same stream (written by the same encoder
  // after them): they start from the input of the last frame read.
  void Continue(std::span<const std::uint8_t> frames, std::uint32_t frameCount);

  bool Finished() const { return decoded_ == frameCount_ || !reader_.Ok(); }
  std::uint32_t FramesDecoded() const { return decoded_; }
  // Reads the next frame; false, with Error() set, when it is damaged.
  bool Next();
  const ByteReader& Reader() const { return reader_; }

  double Seconds() const { return last_.seconds; }
  // The names pressed before this frame, in order.
  const std::vector<std::string>& Presses() const { return presses_; }
  void ApplyTo(Input& input) const;

 private:
  std::string ReadName(std::uint64_t id);
  // A key held in the input that the recording never named, if any.
  bool FindStrayKey(const Input& input, std::string& stray) const;

  ByteReader reader_;
  std::uint32_t frameCount_;
  std::uint32_t decoded_ = 0;
  std::vector<std::string> names_;
  std::vector<std::string> presses_;
  input_frame::FrameInput last_;
};

}  // namespace ravelmoor
