#pragma once

#include <cstdint>

namespace ravelmoor {

// The record kinds, binary types and primitive types a save file uses, with the values the
// binary serialisation format gives them.
enum class NrbfRecord : std::uint8_t {
  SerializedStreamHeader = 0x00,
  ClassWithMembersAndTypes = 0x05,
  MemberReference = 0x09,
  ObjectNull = 0x0a,
  MessageEnd = 0x0b,
  BinaryLibrary = 0x0c,
  ArraySinglePrimitive = 0x0f,
};

enum class NrbfBinaryType : std::uint8_t {
  Primitive = 0,
  PrimitiveArray = 7,
};

enum class NrbfPrimitive : std::uint8_t {
  Boolean = 1,
  Double = 6,
  Int32 = 8,
  Single = 11,
};

}  // namespace ravelmoor
