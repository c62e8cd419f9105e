#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ravelmoor {

// Little-endian values and variable-length whole numbers appended to a byte buffer. The buffer's
// room is the caller's: a recorder reserves it up front so that a frame allocates nothing.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void U64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
  void F64(double value) { U64(std::bit_cast<std::uint64_t>(value)); }
  // Seven bits a byte, low bits first; small numbers take one byte.
  void VarUint(std::uint64_t value) {
    while (value >= 0x80) {
      bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
  }
  // Small numbers of either sign take one byte.
  void VarInt(std::int64_t value) {
    VarUint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
  }
  void String(std::string_view text) {
    VarUint(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  void Bytes(const std::vector<std::uint8_t>& bytes) {
    VarUint(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }

  std::size_t Size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t>& bytes_;
};

}  // namespace ravelmoor
