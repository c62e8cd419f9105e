/*
 * Decodes numbers, Booleans and strings at offset_ and moves past them. Byte and the fixed-size
 * numbers go through LittleEndian, which has Take check the length before it touches the buffer;
 * Boolean and String build on Byte. Because Take refuses once failed_ is set, reads after a
 * failure end quietly in zeros and empty views.
 */
#include "persistence/NrbfReader.h"

#include <bit>
#include <utility>

namespace ravelmoor {

void NrbfReader::Fail(std::size_t offset, std::string message) {
  if (failed_) return;
  failed_ = true;
  errorOffset_ = offset;
  error_ = std::move(message);
}

// Checks without moving offset_, so a field cut short is reported at its first byte and the
// position stays there.
bool NrbfReader::Take(std::size_t size, std::string_view what) {
  if (failed_) return false;
  if (size > Remaining()) {
    Fail(offset_, "the file ends inside " + std::string(what) + " (" + std::to_string(size) + " bytes needed, " +
                      std::to_string(Remaining()) + " left)");
    return false;
  }
  return true;
}

std::uint64_t NrbfReader::LittleEndian(std::size_t size, std::string_view what) {
  if (!Take(size, what)) return 0;
  std::uint64_t bits = 0;
  // Each byte is widened to 64 bits first, since a plain int could not take the shifts of 32 and
  // more that Double needs. Bytes 2c 01 00 00 give 0x2c + (0x01 << 8) = 300.
  for (std::size_t index = 0; index < size; ++index) bits |= std::uint64_t{bytes_[offset_ + index]} << (8 * index);
  offset_ += size;
  return bits;
}

std::uint8_t NrbfReader::Byte(std::string_view what) { return static_cast<std::uint8_t>(LittleEndian(1, what)); }

bool NrbfReader::Boolean(std::string_view what) {
  const std::size_t at = offset_;
  const std::uint8_t value = Byte(what);
  if (value > 1) Fail(at, std::string(what) + " is a Boolean byte " + std::to_string(value) + ", not 0 or 1");
  return value == 1;
}

std::int32_t NrbfReader::Int32(std::string_view what) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(4, what)));
}

float NrbfReader::Single(std::string_view what) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(LittleEndian(4, what)));
}

double NrbfReader::Double(std::string_view what) { return std::bit_cast<double>(LittleEndian(8, what)); }

std::string_view NrbfReader::String(std::string_view what) {
  const std::size_t at = offset_;
  // Seven bits a byte, low group first; the fifth byte may carry only the top 3 bits of 31.
  std::uint32_t length = 0;
  for (int group = 0; group < 5; ++group) {
    const std::uint8_t part = Byte(what);
    if (failed_) return {};
    // Refusing values above 0x07 also refuses a set continuation bit, so the loop returns by its
    // fifth byte at the latest.
    if (group == 4 && part > 0x07) {
      Fail(at, "the length of " + std::string(what) + " does not fit in 31 bits");
      return {};
    }
    length |= std::uint32_t{part & 0x7fu} << (7 * group);
    if ((part & 0x80) == 0) {
      if (length > Remaining()) {
        Fail(at, std::string(what) + " is " + std::to_string(length) + " bytes long, past the end of the file (" +
                     std::to_string(Remaining()) + " bytes left)");
        return {};
      }
      const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
      offset_ += length;
      return text;
    }
  }
  return {};
}

bool NrbfReader::HasRoomFor(std::int32_t count, std::size_t itemSize, std::size_t at, std::string_view what) {
  if (failed_) return false;
  if (count < 0) {
    Fail(at, std::string(what) + " is negative (" + std::to_string(count) + ")");
    return false;
  }
  // Dividing avoids the overflow that count * itemSize could have. With 10 bytes left and 4-byte
  // items, 10 / 4 = 2, so a count of 3 fails. itemSize must not be zero.
  if (static_cast<std::size_t>(count) > Remaining() / itemSize) {
    Fail(at, std::string(what) + " is " + std::to_string(count) + ", more than the " + std::to_string(Remaining()) +
                 " bytes left in the file can hold");
    return false;
  }
  return true;
}

}  // namespace ravelmoor
