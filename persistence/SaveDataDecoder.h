#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "persistence/NrbfReader.h"
#include "persistence/SaveData.h"
#include "persistence/SaveDataCodec.h"
#include "persistence/SaveDataMembers.h"

namespace ravelmoor {

// One pass over a save stream. Accepts the records a save file is made of, with any unique
// positive ids, extra libraries and the arrays in any order; everything else fails.
class SaveDataDecoder {
 public:
  explicit SaveDataDecoder(std::span<const std::uint8_t> bytes) : in_(bytes) {}

  SaveDecodeResult Run();

 private:
  static constexpr std::size_t kMaxLibraries = 4;
  // The record, the libraries and one array per array member.
  static constexpr std::size_t kMaxIds = 1 + kMaxLibraries + 9;

  struct Library {
    std::int32_t id = 0;
    std::string_view name;
  };

  void ReadHeader();
  void ReadRecords();
  void ReadLibrary(std::size_t at);
  void ReadClass(std::size_t at);
  void ReadMemberTypes();
  void ReadClassLibrary();
  void ReadMemberValues();
  void ReadArrayReference(std::size_t memberIndex);
  void ReadArray(std::size_t at);
  template <typename Item>
  void ReadItems(std::vector<Item>& items, std::int32_t length, std::string_view memberName);
  void CheckEnd(std::size_t at);
  // Positive and not taken by an earlier record.
  void ClaimId(std::int32_t id, std::size_t at, std::string_view what);
  bool IdTaken(std::int32_t id) const;

  NrbfReader in_;
  SaveData data_;
  std::int32_t rootId_ = 0;
  bool classSeen_ = false;
  std::array<Library, kMaxLibraries> libraries_{};
  std::size_t libraryCount_ = 0;
  std::array<std::int32_t, kMaxIds> ids_{};
  std::size_t idCount_ = 0;
  // Per member, the array object it refers to (0: none, a scalar or a null), and whether that object came.
  std::array<std::int32_t, kSaveDataMembers.size()> references_{};
  std::array<bool, kSaveDataMembers.size()> resolved_{};
};

}  // namespace ravelmoor
