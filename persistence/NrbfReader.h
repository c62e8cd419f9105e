#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/ByteReader.h"

namespace ravelmoor {

// Reads the format's primitive values from a buffer that holds the whole file. The first
// failure sticks: later reads return zero values without moving, so a caller may read a few
// fields and check Failed() once. `what` names the field for the error ("the member count").
class NrbfReader {
 public:
  explicit NrbfReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

  std::size_t Offset() const { return in_.Offset(); }
  std::size_t Remaining() const { return in_.Remaining(); }

  bool Failed() const { return !in_.Ok(); }
  std::size_t ErrorOffset() const { return in_.ErrorOffset(); }
  const std::string& Error() const { return in_.Error(); }
  // Keeps only the first failure.
  void Fail(std::size_t offset, std::string message) { in_.FailAt(offset, std::move(message)); }

  std::uint8_t Byte(std::string_view what);
  // A Boolean is one byte, 0 or 1; anything else fails.
  bool Boolean(std::string_view what);
  std::int32_t Int32(std::string_view what);
  float Single(std::string_view what);
  double Double(std::string_view what);
  // A length-prefixed string, as a view into the buffer.
  std::string_view String(std::string_view what);

  // Whether `count` items of `itemSize` bytes can follow; fails on a negative count or one the
  // rest of the file cannot hold, so nothing is allocated for a count the file cannot back.
  // The failure names `at`, where the count was read.
  bool HasRoomFor(std::int32_t count, std::size_t itemSize, std::size_t at, std::string_view what);

 private:
  // Fails unless `size` bytes are left, in the format's own words; at the offset of the field.
  bool Take(std::size_t size, std::string_view what);

  ByteReader in_;
};

}  // namespace ravelmoor
