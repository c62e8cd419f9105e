/*
 * Decodes primitive values from the byte buffer, checking the space left before each read.
 * Fixed-size reads go through Take, which reports a shortfall under the field's name and makes the
 * read return zero; String and HasRoomFor check lengths and counts taken from the file itself.
 */
#include "persistence/NrbfReader.h"

namespace ravelmoor {

bool NrbfReader::Take(std::size_t size, std::string_view what) {
  if (Failed()) return false;
  if (size > Remaining()) {
    Fail(Offset(), "the file ends inside " + std::string(what) + " (" + std::to_string(size) + " bytes needed, " +
                       std::to_string(Remaining()) + " left)");
    return false;
  }
  return true;
}

std::uint8_t NrbfReader::Byte(std::string_view what) { return Take(1, what) ? in_.U8() : 0; }

bool NrbfReader::Boolean(std::string_view what) {
  // Kept from before the read, which moves the offset on, so the error points at the byte itself.
  const std::size_t at = Offset();
  const std::uint8_t value = Byte(what);
  if (value > 1) Fail(at, std::string(what) + " is a Boolean byte " + std::to_string(value) + ", not 0 or 1");
  return value == 1;
}

std::int32_t NrbfReader::Int32(std::string_view what) {
  return Take(4, what) ? static_cast<std::int32_t>(in_.U32()) : 0;
}

float NrbfReader::Single(std::string_view what) { return Take(4, what) ? in_.F32() : 0.0f; }

double NrbfReader::Double(std::string_view what) { return Take(8, what) ? in_.F64() : 0.0; }

// The length bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300. The view returned is valid only as long
// as the buffer.
std::string_view NrbfReader::String(std::string_view what) {
  const std::size_t at = Offset();
  // Seven bits a byte, low group first; the fifth byte may carry only the top 3 bits of 31.
  std::uint32_t length = 0;
  for (int group = 0; group < 5; ++group) {
    const std::uint8_t part = Byte(what);
    if (Failed()) return {};
    // This also rejects a fifth byte with its continuation bit set, so no length runs to a sixth.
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
      const std::span<const std::uint8_t> text = in_.Span(length, "a string");
      return {reinterpret_cast<const char*>(text.data()), text.size()};
    }
  }
  return {};
}

bool NrbfReader::HasRoomFor(std::int32_t count, std::size_t itemSize, std::size_t at, std::string_view what) {
  if (Failed()) return false;
  if (count < 0) {
    Fail(at, std::string(what) + " is negative (" + std::to_string(count) + ")");
    return false;
  }
  // Dividing avoids the overflow that count * itemSize could cause; itemSize must not be zero.
  // With 18 bytes left and 4-byte items, 18 / 4 = 4, so a count of 5 fails.
  if (static_cast<std::size_t>(count) > Remaining() / itemSize) {
    Fail(at, std::string(what) + " is " + std::to_string(count) + ", more than the " + std::to_string(Remaining()) +
                 " bytes left in the file can hold");
    return false;
  }
  return true;
}

}  // namespace ravelmoor
