#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/NrbfTypes.h"
#include "platform/core/ByteWriter.h"

namespace ravelmoor {

// Appends the format's primitive values to a byte buffer, little-endian whatever the machine.
class NrbfWriter {
 public:
  explicit NrbfWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Byte(std::uint8_t value) { out_.U8(value); }
  void Record(NrbfRecord type) { Byte(static_cast<std::uint8_t>(type)); }
  void Boolean(bool value) { Byte(value ? 1 : 0); }
  void Int32(std::int32_t value) { out_.U32(static_cast<std::uint32_t>(value)); }
  void Single(float value) { out_.F32(value); }
  void Double(double value) { out_.F64(value); }
  // The length in UTF-8 bytes in 7-bit groups, low group first, then the bytes.
  void String(std::string_view text);

 private:
  ByteWriter out_;
};

}  // namespace ravelmoor
