/*
 * Parses a save stream in one forward pass into a SaveData, checking values as they are read. Run
 * reads the header, then takes record after record until MessageEnd or a failure; the reader in_
 * holds both the position and the failure state, which the steps consult before they rely on what
 * they read. The class record fills the scalar members at once, but for an array member that is
 * not null it leaves just an object id in references_. Later array records look up their id there,
 * fill the members and mark them in resolved_, and the end record fails if a reference is still
 * open.
 */
#include "persistence/SaveDataDecoder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "persistence/NrbfTypes.h"
#include "platform/QuotedText.h"

namespace ravelmoor {
namespace {

// Two digits, the high half first, with a leading zero kept: 10 gives "0x0a".
std::string Hex(std::uint8_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0x0f];
}

std::string Quoted(std::string_view text) { return QuotedText(text, '\''); }

bool IsGameLibrary(std::string_view name) {
  constexpr std::string_view kGame = "Ravelmoor";
  return name.starts_with(kGame) && (name.size() == kGame.size() || name[kGame.size()] == ',');
}

}  // namespace

SaveDecodeResult SaveDataDecoder::Run() {
  ReadHeader();
  // Needs no check after ReadHeader: its loop does not start once the reader has failed.
  ReadRecords();
  // data_ may be half filled after a failure, so it is dropped and only the offset and the message
  // go out.
  if (in_.Failed()) return {std::nullopt, in_.ErrorOffset(), in_.Error()};
  return {std::move(data_), 0, {}};
}

void SaveDataDecoder::ReadHeader() {
  if (in_.Remaining() == 0) return in_.Fail(0, "the file is empty");
  const std::uint8_t type = in_.Byte("the header");
  if (type != static_cast<std::uint8_t>(NrbfRecord::SerializedStreamHeader)) {
    return in_.Fail(0, "not a save stream: it starts with " + Hex(type) + ", not a stream header (0x00)");
  }
  // Taken before the read, which moves the position on, so that the message points at the first
  // byte of the bad value.
  const std::size_t rootAt = in_.Offset();
  rootId_ = in_.Int32("the header's root id");
  in_.Int32("the header's header id");
  const std::size_t versionAt = in_.Offset();
  const std::int32_t major = in_.Int32("the header's major version");
  const std::int32_t minor = in_.Int32("the header's minor version");
  // A stream cut short in these numbers must be reported as that, not as a wrong root id or
  // version, so they are compared only once the reads have worked.
  if (in_.Failed()) return;
  if (rootId_ <= 0) return in_.Fail(rootAt, "the header's root id is " + std::to_string(rootId_) + ", not positive");
  if (major != 1 || minor != 0) {
    in_.Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
  }
}

// MessageEnd is the one way out that can succeed; running out of bytes between records is a
// failure. The offset passed on is that of the type byte, where each record begins.
void SaveDataDecoder::ReadRecords() {
  while (!in_.Failed()) {
    const std::size_t at = in_.Offset();
    if (in_.Remaining() == 0) return in_.Fail(at, "the file ends before its MessageEnd record");
    const std::uint8_t type = in_.Byte("a record type");
    switch (static_cast<NrbfRecord>(type)) {
      case NrbfRecord::BinaryLibrary:
        ReadLibrary(at);
        break;
      case NrbfRecord::ClassWithMembersAndTypes:
        ReadClass(at);
        break;
      case NrbfRecord::ArraySinglePrimitive:
        ReadArray(at);
        break;
      case NrbfRecord::MessageEnd:
        return CheckEnd(at);
      default:
        return in_.Fail(at, "record type " + Hex(type) + " is not one a save file holds");
    }
  }
}

void SaveDataDecoder::ReadLibrary(std::size_t at) {
  const std::size_t idAt = in_.Offset();
  const std::int32_t id = in_.Int32("the library id");
  const std::string_view name = in_.String("the library name");
  if (in_.Failed()) return;
  // Keeps the write below inside libraries_: a fifth library record fails here.
  if (libraryCount_ == kMaxLibraries) return in_.Fail(at, "more library records than a save file holds");
  ClaimId(id, idAt, "the library id");
  libraries_[libraryCount_++] = {id, name};
}

void SaveDataDecoder::ReadClass(std::size_t at) {
  if (classSeen_) return in_.Fail(at, "a second class record; a save file holds one SaveData");
  const std::size_t idAt = in_.Offset();
  const std::int32_t id = in_.Int32("the class record's object id");
  const std::size_t nameAt = in_.Offset();
  const std::string_view name = in_.String("the class name");
  const std::size_t countAt = in_.Offset();
  const std::int32_t memberCount = in_.Int32("the member count");
  if (in_.Failed()) return;
  ClaimId(id, idAt, "the class record's object id");
  // The root must be the SaveData record itself, so its id has to match the one the header
  // announced.
  if (id != rootId_) {
    in_.Fail(idAt, "the header names object " + std::to_string(rootId_) + " as the root, but the first object is " +
                       std::to_string(id));
  }
  if (name != SaveDataCodec::kClassName) in_.Fail(nameAt, "the root is a " + Quoted(name) + ", not a SaveData");
  // The loops below run over the fixed member table, never over the file's count, so a count other
  // than 24 has to fail here.
  if (memberCount != static_cast<std::int32_t>(kSaveDataMembers.size())) {
    in_.Fail(countAt, "SaveData has " + std::to_string(kSaveDataMembers.size()) + " members, the file lists " +
                          std::to_string(memberCount));
  }
  for (const SaveDataMember& member : kSaveDataMembers) {
    const std::size_t memberAt = in_.Offset();
    const std::string_view memberName = in_.String("a member name");
    if (!in_.Failed() && memberName != member.name) {
      in_.Fail(memberAt, "member " + Quoted(memberName) + " where " + Quoted(member.name) + " was expected");
    }
  }
  ReadMemberTypes();
  ReadClassLibrary();
  ReadMemberValues();
  // Set last, once the references are known: ReadArray refuses to run before this, since it could
  // not tell which members an array belongs to.
  classSeen_ = true;
}

// Two passes, because the stream lists the binary types of all members first and the primitive
// types of all members after them. Scalars and primitive arrays both have an entry in the second
// list, so neither pass skips a member.
void SaveDataDecoder::ReadMemberTypes() {
  for (const SaveDataMember& member : kSaveDataMembers) {
    const std::size_t typeAt = in_.Offset();
    const std::uint8_t binaryType = in_.Byte("a member's binary type");
    const NrbfBinaryType expected = IsArrayMember(member) ? NrbfBinaryType::PrimitiveArray : NrbfBinaryType::Primitive;
    if (!in_.Failed() && binaryType != static_cast<std::uint8_t>(expected)) {
      in_.Fail(typeAt, "member " + Quoted(member.name) + " has binary type " + Hex(binaryType) + ", expected " +
                           Hex(static_cast<std::uint8_t>(expected)));
    }
  }
  for (const SaveDataMember& member : kSaveDataMembers) {
    const std::size_t typeAt = in_.Offset();
    const std::uint8_t primitive = in_.Byte("a member's primitive type");
    if (!in_.Failed() && primitive != static_cast<std::uint8_t>(PrimitiveOf(member))) {
      in_.Fail(typeAt, "member " + Quoted(member.name) + " has primitive type " + Hex(primitive) + ", not " +
                           std::string(TypeNameOf(member)));
    }
  }
}

void SaveDataDecoder::ReadClassLibrary() {
  const std::size_t at = in_.Offset();
  const std::int32_t libraryId = in_.Int32("the class record's library id");
  if (in_.Failed()) return;
  // Searches the filled slots only; the unused ones hold id 0, and a library id of 0 would
  // otherwise match one of them.
  const auto library = std::find_if(libraries_.begin(), libraries_.begin() + libraryCount_,
                                    [&](const Library& candidate) { return candidate.id == libraryId; });
  if (library == libraries_.begin() + libraryCount_) {
    return in_.Fail(at, "library id " + std::to_string(libraryId) + " names no library record that came before");
  }
  if (!IsGameLibrary(library->name)) {
    in_.Fail(at, "SaveData belongs to library " + Quoted(library->name) + ", not the game's");
  }
}

void SaveDataDecoder::ReadMemberValues() {
  for (std::size_t index = 0; index < kSaveDataMembers.size() && !in_.Failed(); ++index) {
    const SaveDataMember& member = kSaveDataMembers[index];
    // The lambda is compiled once for each type a member can have, and the type held by
    // member.field picks which one runs. Whatever is no bool, number or floating-point value is
    // one of the two array types and ends in the last branch.
    std::visit(
        [&](auto field) {
          auto& value = data_.*field;
          using Value = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, bool>) {
            value = in_.Boolean(member.name);
          } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            value = in_.Int32(member.name);
          } else if constexpr (std::is_same_v<Value, double> || std::is_same_v<Value, float>) {
            const std::size_t at = in_.Offset();
            if constexpr (std::is_same_v<Value, double>) {
              value = in_.Double(member.name);
            } else {
              value = in_.Single(member.name);
            }
            // Cash, a best time and a timer: a NaN or an infinity is no amount the game can show or add to.
            if (!in_.Failed() && !std::isfinite(value)) {
              in_.Fail(at, std::string(member.name) + " is " + (std::isnan(value) ? "NaN" : "infinite") +
                               ", not a number the game can use");
            }
          } else {
            ReadArrayReference(index);
          }
        },
        member.field);
  }
}

// Leaves the optional empty for a null and notes the object id for a reference; the items come
// later in a record of their own.
void SaveDataDecoder::ReadArrayReference(std::size_t memberIndex) {
  const std::string_view name = kSaveDataMembers[memberIndex].name;
  const std::size_t at = in_.Offset();
  const std::uint8_t type = in_.Byte(name);
  if (in_.Failed() || type == static_cast<std::uint8_t>(NrbfRecord::ObjectNull)) return;
  if (type != static_cast<std::uint8_t>(NrbfRecord::MemberReference)) {
    return in_.Fail(at, "member " + Quoted(name) + " holds record type " + Hex(type) +
                            " where a reference (0x09) or a null (0x0a) was expected");
  }
  const std::size_t idAt = in_.Offset();
  const std::int32_t id = in_.Int32(name);
  if (in_.Failed()) return;
  // Zero is refused along with negative ids because 0 in references_ means that the member refers
  // to nothing.
  if (id <= 0) return in_.Fail(idAt, "member " + Quoted(name) + " refers to object " + std::to_string(id));
  // Array records cannot come before the class record, so an id taken by now belongs to a library
  // or to the record itself. The id is not claimed here, which lets a second member name the same
  // array.
  if (IdTaken(id)) {
    return in_.Fail(idAt, "member " + Quoted(name) + " refers to object " + std::to_string(id) + ", which is no array");
  }
  references_[memberIndex] = id;
}

void SaveDataDecoder::ReadArray(std::size_t at) {
  if (!classSeen_) return in_.Fail(at, "an array record before the SaveData record");
  const std::size_t idAt = in_.Offset();
  const std::int32_t id = in_.Int32("the array's object id");
  const std::size_t lengthAt = in_.Offset();
  const std::int32_t length = in_.Int32("the array's length");
  const std::size_t typeAt = in_.Offset();
  const std::uint8_t itemType = in_.Byte("the array's item type");
  if (in_.Failed()) return;
  // Claiming the id also means that no array is defined twice, so a resolved member is not filled
  // again.
  ClaimId(id, idAt, "the array's object id");
  const auto first = std::find(references_.begin(), references_.end(), id);
  if (first == references_.end()) {
    return in_.Fail(idAt, "array object " + std::to_string(id) + " is referred to by no member");
  }
  // Members may share one array; each must be of the array's item type.
  for (std::size_t index = 0; index < references_.size(); ++index) {
    const SaveDataMember& member = kSaveDataMembers[index];
    if (references_[index] == id && itemType != static_cast<std::uint8_t>(PrimitiveOf(member))) {
      return in_.Fail(typeAt, "array object " + std::to_string(id) + " holds items of primitive type " + Hex(itemType) +
                                  ", but member " + Quoted(member.name) + " is " + std::string(TypeNameOf(member)));
    }
  }
  const std::size_t firstIndex = static_cast<std::size_t>(first - references_.begin());
  const SaveDataMember& firstMember = kSaveDataMembers[firstIndex];
  const std::size_t itemSize = PrimitiveOf(firstMember) == NrbfPrimitive::Boolean ? 1 : 4;
  // Must come before ReadItems, which sizes its vector from this number in the file: a length of
  // 1,000,000,000 would ask for about 4 GB of Int32 items before one was read.
  if (!in_.HasRoomFor(length, itemSize, lengthAt, "the array's length")) return;
  std::visit(
      [&](auto field) {
        using Value = std::remove_cvref_t<decltype(data_.*field)>;
        // Scalar types need a branch that compiles but are not reached, as only array members have
        // an entry in references_.
        if constexpr (!std::is_arithmetic_v<Value>) {
          // emplace makes the array present even at length 0, which keeps an empty array distinct
          // from a null.
          ReadItems((data_.*field).emplace(), length, firstMember.name);
          for (std::size_t index = firstIndex; index < references_.size(); ++index) {
            if (references_[index] != id) continue;
            resolved_[index] = true;
            // If purchased (12) and achieved (15) both refer to object 3, the items are read into
            // purchased and copied to achieved. std::get would throw on a different member type;
            // the item type check above rules that out.
            if (index != firstIndex) data_.*std::get<decltype(field)>(kSaveDataMembers[index].field) = data_.*field;
          }
        }
      },
      firstMember.field);
}

template <typename Item>
void SaveDataDecoder::ReadItems(std::vector<Item>& items, std::int32_t length, std::string_view memberName) {
  // The length must not be negative, as the cast would turn it into a huge size.
  items.resize(static_cast<std::size_t>(length));
  for (std::size_t index = 0; index < items.size() && !in_.Failed(); ++index) {
    if constexpr (std::is_same_v<Item, bool>) {
      items[index] = in_.Boolean(memberName);
    } else {
      items[index] = in_.Int32(memberName);
    }
  }
}

void SaveDataDecoder::CheckEnd(std::size_t at) {
  if (!classSeen_) return in_.Fail(at, "MessageEnd before the SaveData record");
  for (std::size_t index = 0; index < references_.size(); ++index) {
    // Without this a dangling reference would pass for a null array and the member's items would
    // be lost silently.
    if (references_[index] != 0 && !resolved_[index]) {
      return in_.Fail(at, "member " + Quoted(kSaveDataMembers[index].name) + " refers to object " +
                              std::to_string(references_[index]) + ", which the file never defines");
    }
  }
  if (in_.Remaining() > 0) {
    in_.Fail(in_.Offset(), std::to_string(in_.Remaining()) + " bytes follow the MessageEnd record");
  }
}

// Libraries, the class record and arrays share one set of ids, so a library and an array cannot
// both be 2.
void SaveDataDecoder::ClaimId(std::int32_t id, std::size_t at, std::string_view what) {
  if (in_.Failed()) return;
  if (id <= 0) return in_.Fail(at, std::string(what) + " is " + std::to_string(id) + "; object ids are positive");
  if (IdTaken(id)) return in_.Fail(at, "object id " + std::to_string(id) + " is used twice");
  // There is room for 14 ids: one record, four libraries and nine arrays. This stops a further one
  // from being written past the end.
  if (idCount_ == ids_.size()) return in_.Fail(at, "more objects than a save file holds");
  ids_[idCount_++] = id;
}

bool SaveDataDecoder::IdTaken(std::int32_t id) const {
  return std::find(ids_.begin(), ids_.begin() + idCount_, id) != ids_.begin() + idCount_;
}

}  // namespace ravelmoor
