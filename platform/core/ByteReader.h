/*
 * Reads numbers, strings and byte blocks one after another from a view of bytes that the caller
 * keeps alive. The reads share one position and one error. Fixed-size reads pass through Need,
 * length-prefixed ones through Count, and both check the remaining bytes before the position moves
 * past them. Callers may therefore read a whole record and test Ok() once at the end, before using
 * the values.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ravelmoor {

// Reads what ByteWriter writes, little-endian whatever the machine, never past the end: the first
// problem stops every later read (they return zero values without moving) and is kept with the
// offset where it was met.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset = 0)
      : bytes_(bytes), base_(baseOffset) {}

  // The error text doubles as the failure flag, so a message given to Fail or FailAt must not be
  // empty, or later reads would carry on.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // Where the problem was met, counted from the start of the file.
  std::size_t ErrorOffset() const { return errorOffset_; }
  // With a base of 100 and 8 bytes consumed this gives 108, so a reader over part of a file still
  // reports file offsets.
  std::size_t Offset() const { return base_ + position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }

  void Fail(std::string what) { FailAt(Offset(), std::move(what)); }
  // For a problem found after reading the field it is about.
  void FailAt(std::size_t offset, std::string what) {
    // Later problems are mostly consequences of the first, so only that one is kept.
    if (!Ok()) return;
    error_ = std::move(what);
    errorOffset_ = offset;
  }

  std::uint8_t U8() {
    if (!Need(1, "a byte")) return 0;
    return bytes_[position_++];
  }
  std::uint32_t U32() {
    if (!Need(4, "a 4-byte number")) return 0;
    std::uint32_t value = 0;
    // The cast comes before the shift so that the top byte is shifted as unsigned. Bytes 01 02 00
    // 00 give 1 + 2 * 256 = 513.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[position_++]) << (8 * i);
    return value;
  }
  std::uint64_t U64() {
    if (!Need(8, "an 8-byte number")) return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes_[position_++]) << (8 * i);
    return value;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  double F64() { return std::bit_cast<double>(U64()); }
  std::uint64_t VarUint() {
    std::uint64_t value = 0;
    // Shifts run from 0 to 63, so at most ten bytes are read. AC 02 gives 0x2C + (2 << 7) = 300.
    for (int shift = 0; shift < 64; shift += 7) {
      if (!Need(1, "a variable-length number")) return 0;
      const std::uint8_t byte = bytes_[position_++];
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    Fail("a variable-length number runs over 64 bits");
    return 0;
  }
  std::int64_t VarInt() {
    const std::uint64_t raw = VarUint();
    // The low bit carries the sign: raw 1 becomes -1, 2 becomes 1 and 3 becomes -2.
    return static_cast<std::int64_t>((raw >> 1) ^ (~(raw & 1) + 1));
  }
  // A count that cannot be more than `limit` and whose items take at least `bytesEach`.
  std::size_t Count(const char* what, std::uint64_t limit, std::size_t bytesEach) {
    // Taken before the count is read, so the error points at the count and not past it.
    const std::size_t at = Offset();
    const std::uint64_t count = VarUint();
    if (!Ok()) return 0;
    // Dividing avoids the overflow that count * bytesEach could have. With 10 bytes left and 4
    // bytes each, 2 passes and 3 fails.
    if (count > limit || (bytesEach > 0 && count > Remaining() / bytesEach)) {
      FailAt(at, std::string(what) + " count " + std::to_string(count) + " is more than the file can hold");
      return 0;
    }
    return static_cast<std::size_t>(count);
  }
  std::string String(const char* what, std::size_t maxLength) {
    const std::size_t length = Count(what, maxLength, 1);
    if (!Ok()) return {};
    // Count was asked for one byte per item, so length already fits in what remains.
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    return text;
  }
  std::vector<std::uint8_t> Bytes(const char* what, std::size_t maxLength) {
    const std::size_t length = Count(what, maxLength, 1);
    if (!Ok()) return {};
    std::vector<std::uint8_t> bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + length));
    position_ += length;
    return bytes;
  }
  std::span<const std::uint8_t> Span(std::size_t length, const char* what) {
    if (!Need(length, what)) return {};
    // The part views the caller's buffer and copies nothing, so it is valid only as long as that
    // buffer.
    const std::span<const std::uint8_t> part = bytes_.subspan(position_, length);
    position_ += length;
    return part;
  }

 private:
  bool Need(std::size_t count, const char* what) {
    if (!Ok()) return false;
    if (Remaining() < count) {
      Fail(std::string("the file ends where ") + what + " should be");
      return false;
    }
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t base_;
  std::size_t position_ = 0;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

}  // namespace ravelmoor
