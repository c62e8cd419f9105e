/*
 * Writes a SaveData as a stream of records and hands decoding to SaveDataDecoder. The
 * kSaveDataMembers table drives the names, types, values and arrays, so one order holds in all
 * four passes. Plain values stand inside the class record, while an array leaves only an id there
 * and its items follow in a record of its own. WriteMemberValues and WriteArrays each count those
 * ids for themselves and must stay in step.
 */
#include "persistence/SaveDataCodec.h"

#include <cassert>
#include <limits>
#include <type_traits>
#include <variant>

#include "persistence/NrbfWriter.h"
#include "persistence/SaveDataDecoder.h"
#include "persistence/SaveDataMembers.h"

namespace ravelmoor {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstArrayId = 3;

template <typename Item>
void WriteArrayRecord(NrbfWriter& writer, std::int32_t id, NrbfPrimitive type, const std::vector<Item>& items) {
  assert(items.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
  writer.Record(NrbfRecord::ArraySinglePrimitive);
  writer.Int32(id);
  writer.Int32(static_cast<std::int32_t>(items.size()));
  writer.Byte(static_cast<std::uint8_t>(type));
  // Taking the item by value turns the proxy that vector<bool> hands out into a plain bool.
  for (const Item item : items) {
    if constexpr (std::is_same_v<Item, bool>) {
      writer.Boolean(item);
    } else {
      writer.Int32(item);
    }
  }
}

void WriteHeaderAndLibrary(NrbfWriter& writer) {
  writer.Record(NrbfRecord::SerializedStreamHeader);
  writer.Int32(kRootId);
  writer.Int32(-1);  // header id
  writer.Int32(1);   // major version
  writer.Int32(0);   // minor version
  writer.Record(NrbfRecord::BinaryLibrary);
  writer.Int32(kLibraryId);
  writer.String(SaveDataCodec::kLibraryName);
}

void WriteClassInfo(NrbfWriter& writer) {
  writer.Record(NrbfRecord::ClassWithMembersAndTypes);
  writer.Int32(kRootId);
  writer.String(SaveDataCodec::kClassName);
  writer.Int32(static_cast<std::int32_t>(kSaveDataMembers.size()));
  for (const SaveDataMember& member : kSaveDataMembers) writer.String(member.name);
  // Member types are two runs: every binary type first, then every member's primitive type.
  for (const SaveDataMember& member : kSaveDataMembers) {
    writer.Byte(
        static_cast<std::uint8_t>(IsArrayMember(member) ? NrbfBinaryType::PrimitiveArray : NrbfBinaryType::Primitive));
  }
  for (const SaveDataMember& member : kSaveDataMembers) writer.Byte(static_cast<std::uint8_t>(PrimitiveOf(member)));
  // Must be the id already written in the library record; the decoder refuses a class whose
  // library has not come before it.
  writer.Int32(kLibraryId);
}

void WriteMemberValues(NrbfWriter& writer, const SaveData& data) {
  // Starts at the same id as the counter in WriteArrays and moves only for arrays that are
  // present. If the first array member is null and the next two are set, those two get 3 and 4 in
  // both places; counting nulls in one of them would break the references.
  std::int32_t nextArrayId = kFirstArrayId;
  for (const SaveDataMember& member : kSaveDataMembers) {
    std::visit(
        [&](auto field) {
          const auto& value = data.*field;
          using Value = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, bool>) {
            writer.Boolean(value);
          } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            writer.Int32(value);
          } else if constexpr (std::is_same_v<Value, double>) {
            writer.Double(value);
          } else if constexpr (std::is_same_v<Value, float>) {
            writer.Single(value);
          } else if (value) {
            writer.Record(NrbfRecord::MemberReference);
            writer.Int32(nextArrayId++);
          } else {
            writer.Record(NrbfRecord::ObjectNull);
          }
        },
        member.field);
  }
}

void WriteArrays(NrbfWriter& writer, const SaveData& data) {
  std::int32_t nextArrayId = kFirstArrayId;
  for (const SaveDataMember& member : kSaveDataMembers) {
    std::visit(
        [&](auto field) {
          const auto& value = data.*field;
          using Value = std::remove_cvref_t<decltype(value)>;
          // Has to be decided at compile time, since a number or bool member has no optional to
          // test or dereference.
          if constexpr (!std::is_arithmetic_v<Value>) {
            if (value) WriteArrayRecord(writer, nextArrayId++, PrimitiveOf(member), *value);
          }
        },
        member.field);
  }
}

}  // namespace

void SaveDataCodec::Encode(const SaveData& data, std::vector<std::uint8_t>& out) {
  // Drops the old contents but keeps the capacity, so a buffer used again for saving seldom has to
  // grow.
  out.clear();
  NrbfWriter writer(out);
  WriteHeaderAndLibrary(writer);
  WriteClassInfo(writer);
  WriteMemberValues(writer, data);
  WriteArrays(writer, data);
  writer.Record(NrbfRecord::MessageEnd);
}

std::vector<std::uint8_t> SaveDataCodec::Encode(const SaveData& data) {
  std::vector<std::uint8_t> out;
  out.reserve(1024);  // the fixed part is about 600 bytes; arrays add a few dozen
  Encode(data, out);
  return out;
}

// The result owns its vectors and its error text, so the caller may release the bytes once this
// returns.
SaveDecodeResult SaveDataCodec::Decode(std::span<const std::uint8_t> bytes) { return SaveDataDecoder(bytes).Run(); }

}  // namespace ravelmoor
