#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "replay/InputFrameFormat.h"

namespace ravelmoor {

class ByteWriter;

// Writes each frame's time and input as the change from the frame before, into a buffer the
// recorder reserved: nothing is allocated per frame. Names are kept in fixed room of its own.
class InputFrameEncoder {
 public:
  InputFrameEncoder() { Reset(); }
  // A new run: the first frame is written whole.
  void Reset();

  // A button pressed by name before the coming frame. False when the name cannot be kept.
  bool NotePress(std::string_view name);
  // Appends one frame. False when a name could not be kept (more than the table holds): the
  // frame is then not written and the recording cannot go on.
  bool Encode(double seconds, const Input& input, ByteWriter& out);

 private:
  struct Name {
    std::array<char, input_frame::kMaxNameLength> text{};
    std::uint8_t length = 0;
    std::string_view View() const { return {text.data(), length}; }
  };
  static constexpr int kMaxPendingPresses = 16;

  int Intern(std::string_view name);
  void WriteName(int id, ByteWriter& out);

  std::array<Name, input_frame::kMaxNames> names_{};
  int nameCount_ = 0;
  int namesWritten_ = 0;
  std::array<int, kMaxPendingPresses> pendingPresses_{};
  int pendingCount_ = 0;
  bool nameOverflow_ = false;

  bool first_ = true;
  input_frame::FrameInput last_;
};

}  // namespace ravelmoor
