#pragma once

#include <bit>
#include <cstdint>
#include <span>

namespace ravelmoor {

// A 64-bit FNV-1a hash fed value by value: floats by their bits, so that the least change in a
// simulated value shows.
class StateHash {
 public:
  void Byte(std::uint8_t value) {
    hash_ ^= value;
    hash_ *= kPrime;
  }
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void U64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
  void F64(double value) { U64(std::bit_cast<std::uint64_t>(value)); }
  void Bytes(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) Byte(byte);
  }
  std::uint64_t Value() const { return hash_; }

  static std::uint64_t Of(std::span<const std::uint8_t> bytes) {
    StateHash hash;
    hash.Bytes(bytes);
    return hash.Value();
  }

 private:
  static constexpr std::uint64_t kPrime = 0x100000001b3ull;
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace ravelmoor
