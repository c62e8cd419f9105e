#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "replay/ByteReader.h"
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
  // `baseOffset` is where the frames begin in the file, for the message.
  static Problem Check(std::span<const std::uint8_t> frames, std::uint32_t frameCount, std::size_t baseOffset);

  InputFrameDecoder(std::span<const std::uint8_t> frames, std::uint32_t frameCount, std::size_t baseOffset = 0);

  bool Finished() const { return decoded_ == frameCount_ || !reader_.Ok(); }
  std::uint32_t FramesDecoded() const { return decoded_; }
  // Reads the next frame; false, with Error() set, when it is damaged.
  bool Next();
  const ByteReader& Reader() const { return reader_; }

  double Seconds() const { return seconds_; }
  // The names pressed before this frame, in order.
  const std::vector<std::string>& Presses() const { return presses_; }
  void ApplyTo(Input& input) const;

 private:
  std::string ReadName(std::uint64_t id);

  ByteReader reader_;
  std::uint32_t frameCount_;
  std::uint32_t decoded_ = 0;
  std::vector<std::string> names_;
  std::vector<std::string> presses_;
  double seconds_ = 0;
  Input::PointerState pointer_;
  std::array<std::int64_t, Input::kMaxTouches> fingers_{};
  std::array<Vector3, Input::kMaxTouches> touches_{};
  int touchCount_ = 0;
  std::bitset<input_frame::kMaxNames> keys_;
  float stickX_ = 0, stickY_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace ravelmoor
