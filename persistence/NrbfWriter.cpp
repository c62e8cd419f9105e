/*
 * Passes integers and the bit patterns of floating-point values through LittleEndian, which sends
 * the lowest byte to Byte first.
 */
#include "persistence/NrbfWriter.h"

#include <bit>
#include <cassert>
#include <limits>

namespace ravelmoor {

void NrbfWriter::Int32(std::int32_t value) { LittleEndian(static_cast<std::uint32_t>(value), 4); }

void NrbfWriter::Single(float value) { LittleEndian(std::bit_cast<std::uint32_t>(value), 4); }

void NrbfWriter::Double(double value) { LittleEndian(std::bit_cast<std::uint64_t>(value), 8); }

void NrbfWriter::String(std::string_view text) {
  assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
  std::uint32_t length = static_cast<std::uint32_t>(text.size());
  // The top bit says that another byte follows: 300 becomes ac 02, the low seven bits with 0x80
  // and then 300 >> 7 = 2. An empty string skips the loop and writes a single 00.
  while (length >= 0x80) {
    Byte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  Byte(static_cast<std::uint8_t>(length));
  out_.insert(out_.end(), text.begin(), text.end());
}

void NrbfWriter::LittleEndian(std::uint64_t bits, int byteCount) {
  for (int index = 0; index < byteCount; ++index) Byte(static_cast<std::uint8_t>(bits >> (8 * index)));
}

}  // namespace ravelmoor
