#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/SaveData.h"

namespace ravelmoor {

struct SaveDecodeResult {
  std::optional<SaveData> data;  // set only when the whole stream was read and checked
  std::size_t errorOffset = 0;   // otherwise the byte where the stream went wrong
  std::string error;             // and what was wrong there
};

// Turns the save record into its binary stream and back: a header, the game's library, one
// SaveData class record with member names and types, one record per present array, the end.
class SaveDataCodec {
 public:
  static constexpr std::string_view kLibraryName = "Ravelmoor, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view kClassName = "SaveData";

  // Replaces the contents of `out` with the stream, ids numbered as the reference formatter
  // does: the record 1, the library 2, the present arrays 3, 4, ... in member order.
  static void Encode(const SaveData& data, std::vector<std::uint8_t>& out);
  static std::vector<std::uint8_t> Encode(const SaveData& data);

  // Reads a whole stream; any malformed or unexpected input fails with its byte offset.
  static SaveDecodeResult Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace ravelmoor
