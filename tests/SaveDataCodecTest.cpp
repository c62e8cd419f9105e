/*
 * Tests the save codec against one hand-made stream whose layout is pinned down by byte offsets.
 * The first test confirms that those offsets fit GoodSaveBytes(), and the next two hold writer and
 * reader to it separately, so that a mistake they share cannot cancel out. Round trips then cover
 * extreme numbers, long arrays and nulls. The last two tests patch a fresh copy of the good bytes
 * per case with Put, Insert and Erase, and check either the decoded data or the exact error text
 * and offset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "persistence/SaveDataCodec.h"
#include "tests/support/SaveFixture.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// Where the records and fields of GoodSaveBytes() start.
constexpr std::size_t kHeaderRootId = 1;
// The header is 17 bytes: a record type byte, then four Int32s for root id, header id, major and
// minor version. The major version therefore starts at 1 + 4 + 4 = 9.
constexpr std::size_t kHeaderVersion = 9;
constexpr std::size_t kLibraryRecord = 17;
constexpr std::size_t kLibraryId = 18;
// String lengths are stored in groups of 7 bits, low group first, with the high bit meaning that
// another byte follows. This name has 64 characters, so one byte is enough and the text runs from
// 23 to 86.
constexpr std::size_t kLibraryNameLength = 22;
constexpr std::size_t kLibraryNameText = 23;
constexpr std::size_t kClassRecord = 87;
constexpr std::size_t kClassObjectId = 88;
constexpr std::size_t kClassName = 92;
constexpr std::size_t kMemberCount = 101;
// Each name is a length byte followed by its text. "policyAccepted" takes 1 + 14 = 15 bytes, which
// puts adCounter at 120, and "adCounter" takes 10, which puts currency at 130.
constexpr std::size_t kMemberNames = 105;
constexpr std::size_t kAdCounterName = kMemberNames + 15;
constexpr std::size_t kCurrencyName = kAdCounterName + 10;
constexpr std::size_t kGemCountName = kCurrencyName + 9 + 13;
// One byte for each of the 24 members, in the order of their names, so purchased, the thirteenth,
// is at + 12. The primitive types follow at 456 + 24 = 480, again one byte per member, and the
// class's library id at 504.
constexpr std::size_t kBinaryTypes = 456;
constexpr std::size_t kPrimitiveTypes = 480;
constexpr std::size_t kClassLibraryId = 504;
constexpr std::size_t kPolicyAccepted = 508;
// Values are packed without padding in member order: a Boolean of 1 byte and an Int32 of 4 put
// currency at 508 + 5 = 513. Its 8 bytes and three 4-byte values put highestScore at 533.
constexpr std::size_t kCurrencyValue = kPolicyAccepted + 1 + 4;
constexpr std::size_t kHighestScoreValue = kCurrencyValue + 8 + 4 + 4 + 4;
constexpr std::size_t kAdTimerValue = kHighestScoreValue + 4;
// A reference is a type byte and an Int32 id, 5 bytes in all, while a null is a single byte. Two
// references lie between here and 567, where carSecondaryColor has its own.
constexpr std::size_t kPurchasedReference = 557;
constexpr std::size_t kCarSecondaryReference = 567;
constexpr std::size_t kActiveAchNull = 577;
// An array record is 10 bytes of type, id, length and item type, then its items. Three Booleans
// make 13 bytes, so the next array starts at 606; its three Int32s make 22, which leads to 628.
constexpr std::size_t kPurchasedArray = 593;       // object 3, 3 Booleans
constexpr std::size_t kPrimaryColorArray = 606;    // object 4, 3 Int32s
constexpr std::size_t kSecondaryColorArray = 628;  // object 5, empty
constexpr std::size_t kAchievedArray = 638;        // object 6, 1 Boolean
constexpr std::size_t kSelectedArray = 649;        // object 7
constexpr std::size_t kEnvPurchasedArray = 662;    // object 8, 2 Booleans
constexpr std::size_t kMessageEnd = 674;
// Inside an ArraySinglePrimitive record.
constexpr std::size_t kArrayId = 1, kArrayLength = 5, kArrayItemType = 9, kArrayItems = 10;

// Overwrites in place and never grows the buffer, so the values must fit between the offset and
// the end. Later offsets stay valid, unlike after Insert or Erase.
void Put(Bytes& bytes, std::size_t at, std::initializer_list<std::uint8_t> values) {
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}
// Writes the low byte first, as the stream does. Going through an unsigned type keeps the bit
// pattern of negative values: -1 becomes ff ff ff ff.
void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  Put(bytes, at, {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), std::uint8_t(bits >> 24)});
}
// Moves everything behind the offset, so the layout constants past it no longer apply. Cases that
// also patch a field must do so in front of the change or allow for the shift.
void Insert(Bytes& bytes, std::size_t at, const Bytes& values) {
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), values.begin(), values.end());
}
void Erase(Bytes& bytes, std::size_t at, std::size_t count) {
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}
// Returns a copy, which lets a case erase the original bytes, or insert the slice into the buffer
// it came from.
Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// Makes failure messages readable by naming one byte instead of relying on a dump of both buffers.
// The sizes are reported when the shorter buffer is a prefix of the longer one.
std::string FirstDifference(const Bytes& actual, const Bytes& expected) {
  for (std::size_t index = 0; index < std::min(actual.size(), expected.size()); ++index) {
    if (actual[index] != expected[index]) {
      return "byte " + std::to_string(index) + ": " + std::to_string(actual[index]) + " instead of " +
             std::to_string(expected[index]);
    }
  }
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

TEST(SaveDataCodecTest, HandMadeStreamHasTheLayoutTheOtherTestsPatch) {
  const Bytes good = GoodSaveBytes();
  // Asserted first, as the indexing below relies on a buffer of 675 bytes.
  ASSERT_EQ(good.size(), kMessageEnd + 1);
  EXPECT_EQ(good[kLibraryRecord], 0x0c);
  EXPECT_EQ(good[kClassRecord], 0x05);
  // Skips the length byte and compares the 8 letters after it. This checks the sum of name lengths
  // behind kGemCountName, which the other constants do not confirm.
  EXPECT_EQ(std::string(good.begin() + kGemCountName + 1, good.begin() + kGemCountName + 9), "gemCount");
  EXPECT_EQ(good[kBinaryTypes + 12], 7);
  EXPECT_EQ(good[kPurchasedReference], 0x09);
  EXPECT_EQ(good[kActiveAchNull], 0x0a);
  for (const std::size_t array : {kPurchasedArray, kPrimaryColorArray, kSecondaryColorArray, kAchievedArray,
                                  kSelectedArray, kEnvPurchasedArray}) {
    EXPECT_EQ(good[array], 0x0f) << "at " << array;
  }
}

TEST(SaveDataCodecTest, WriterReproducesTheHandMadeStreamByteForByte) {
  const Bytes written = SaveDataCodec::Encode(GoodSaveData());
  EXPECT_EQ(written, GoodSaveBytes()) << FirstDifference(written, GoodSaveBytes());
}

TEST(SaveDataCodecTest, ReaderReadsTheHandMadeStream) {
  const SaveDecodeResult read = SaveDataCodec::Decode(GoodSaveBytes());
  ASSERT_TRUE(read.data) << "byte " << read.errorOffset << ": " << read.error;
  EXPECT_EQ(*read.data, GoodSaveData());
}

TEST(SaveDataCodecTest, FreshRecordWritesEveryArrayAsANullAndReadsBack) {
  const SaveData fresh;
  const Bytes written = SaveDataCodec::Encode(fresh);
  // Without arrays the stream is the good one up to its values, with nine nulls and no array records.
  EXPECT_EQ(written.size(), kPurchasedReference + 9 + 3 + 1);
  const SaveDecodeResult read = SaveDataCodec::Decode(written);
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(*read.data, fresh);
}

TEST(SaveDataCodecTest, RoundTripKeepsTheExactBitsOfEveryNumber) {
  // The values sit at the edges of their types: largest, negative zero, smallest subnormal and
  // fractions without an exact binary form. 9007199254740993.0 is 2^53 + 1 and is already rounded
  // to 2^53 as a literal, so the test compares with the stored double, not with the digits written
  // here.
  struct Case {
    double currency;
    float score;
    std::int32_t counter;
  };
  const Case cases[] = {
      {0.1, 0.1f, 0},
      {1e308, 3.4028235e38f, std::numeric_limits<std::int32_t>::max()},
      {-0.0, -0.0f, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::denorm_min(), std::numeric_limits<float>::denorm_min(), -1},
      {std::numeric_limits<double>::min() / 3, std::numeric_limits<float>::min() / 3, 1 << 24},
      {1.0 / 3, 1.0f / 3, 123456789},
      {9007199254740993.0, 16777217.0f, 255},
      {-std::numeric_limits<double>::max(), -std::numeric_limits<float>::max(), 128},
  };
  for (const Case& input : cases) {
    SaveData data = GoodSaveData();
    data.currency = input.currency;
    data.highestScore = input.score;
    data.adTimer = -input.score;
    data.adCounter = input.counter;
    data.carPrimaryColor = std::vector<std::int32_t>{input.counter, -input.counter - 1};
    const SaveDecodeResult read = SaveDataCodec::Decode(SaveDataCodec::Encode(data));
    ASSERT_TRUE(read.data) << read.error;
    // Compared as bits because -0.0 == 0.0 is true, so a lost sign would go unnoticed in a
    // comparison of the numbers.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read.data->currency), std::bit_cast<std::uint64_t>(input.currency))
        << "currency " << input.currency;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.data->highestScore), std::bit_cast<std::uint32_t>(input.score))
        << "score " << input.score;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.data->adTimer), std::bit_cast<std::uint32_t>(-input.score));
    EXPECT_EQ(read.data->adCounter, input.counter);
    EXPECT_EQ(read.data->carPrimaryColor, data.carPrimaryColor);
  }
}

TEST(SaveDataCodecTest, RoundTripKeepsLongArraysAndEveryNullPattern) {
  SaveData data;
  // 300 needs a second length byte: it is stored as 2c 01 00 00. A reader or writer that handled
  // only the lowest byte would end up with 44 items.
  data.purchased = std::vector<bool>(300, true);
  data.carPrimaryColor = std::vector<std::int32_t>(200, -7);
  // An empty array must come back as empty and not as null, which is what the members left unset
  // hold.
  data.achieved = std::vector<bool>{};
  data.enviornments = std::vector<bool>{false, true};
  data.activeAch = std::vector<bool>{true};
  const SaveDecodeResult read = SaveDataCodec::Decode(SaveDataCodec::Encode(data));
  ASSERT_TRUE(read.data) << read.error;
  EXPECT_EQ(*read.data, data);
}

// Variants a reader must accept although our writer never makes them.
TEST(SaveDataCodecTest, ReaderAcceptsOtherIdsExtraLibrariesArrayOrderAndSharedArrays) {
  // change patches the good bytes and expect patches the good data to match. An empty expect means
  // that the stream differs but its meaning does not.
  struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
    std::function<void(SaveData&)> expect;
  };
  const Case cases[] = {
      {"ids renumbered",
       [](Bytes& b) {
         // An id has to change at both ends: root id in header and class record, library id in
         // library and class record, array id in reference and array. The new numbers clash with
         // none of the ids left in place.
         PutInt32(b, kHeaderRootId, 40);
         PutInt32(b, kClassObjectId, 40);
         PutInt32(b, kLibraryId, 77);
         PutInt32(b, kClassLibraryId, 77);
         PutInt32(b, kPurchasedReference + 1, 1000);
         PutInt32(b, kPurchasedArray + kArrayId, 1000);
       },
       [](SaveData&) {}},
      {"library name without version",
       [](Bytes& b) {
         // The text begins with the 9 letters "Ravelmoor", so the length becomes 9 and the
         // remaining 64 - 9 = 55 bytes go.
         Put(b, kLibraryNameLength, {9});
         Erase(b, kLibraryNameText + 9, 55);
       },
       [](SaveData&) {}},
      {"a second library before the record",
       [](Bytes& b) {
         // A complete library record: type 0x0c, id 9, length 5 and the text. Id 9 is free, since
         // the library has 2 and the arrays have 3 to 8.
         Insert(b, kClassRecord, {0x0c, 0x09, 0, 0, 0, 0x05, 'O', 't', 'h', 'e', 'r'});
       },
       [](SaveData&) {}},
      {"arrays 5 and 6 swapped",
       [](Bytes& b) {
         const Bytes secondary = Slice(b, kSecondaryColorArray, 10);
         Erase(b, kSecondaryColorArray, 10);
         // Once the 10 bytes of object 5 are gone, object 6 starts at their old offset and is 11
         // bytes long, so + 11 is the place right behind it.
         Insert(b, kSecondaryColorArray + 11, secondary);
       },
       [](SaveData&) {}},
      {"two members share one array",
       [](Bytes& b) {
         Erase(b, kSecondaryColorArray, 10);
         // The reference lies in front of the erased array, so its offset still holds. Object 5 is
         // now neither defined nor referred to, and both colour members resolve to object 4.
         PutInt32(b, kCarSecondaryReference + 1, 4);
       },
       [](SaveData& data) { data.carSecondaryColor = data.carPrimaryColor; }},
  };
  for (const Case& variant : cases) {
    Bytes bytes = GoodSaveBytes();
    variant.change(bytes);
    SaveData expected = GoodSaveData();
    variant.expect(expected);
    const SaveDecodeResult read = SaveDataCodec::Decode(bytes);
    ASSERT_TRUE(read.data) << variant.name << ": byte " << read.errorOffset << ": " << read.error;
    EXPECT_EQ(*read.data, expected) << variant.name;
  }
}

TEST(SaveDataCodecTest, ReaderRejectsEveryKindOfMalformedStreamAtItsOffset) {
  // offset is where the faulty field begins, not where reading stopped. A file cut to 10 bytes has
  // one byte of the major version left, and the error is placed at 9, where that field starts.
  struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
    std::size_t offset;
    const char* fragment;
  };
  // Offset 603, the first item of the purchased array. A cut inside the items is still reported at
  // the length field, because the length is what promises more bytes than are left.
  const std::size_t kPurchasedItems = kPurchasedArray + kArrayItems;
  const Case cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, 0, "the file is empty"},
      {"plain text",
       [](Bytes& b) {
         b.assign({'h', 'e', 'l', 'l', 'o'});
       },
       0, "not a save stream"},
      {"cut inside the header", [](Bytes& b) { b.resize(10); }, kHeaderVersion, "ends inside the header's major"},
      {"cut inside the library name", [](Bytes& b) { b.resize(50); }, kLibraryNameLength, "past the end of the file"},
      {"cut inside a member name", [](Bytes& b) { b.resize(kCurrencyName + 3); }, kCurrencyName, "past the end"},
      {"cut inside the values", [](Bytes& b) { b.resize(kPolicyAccepted + 3); }, kPolicyAccepted + 1,
       "ends inside adCounter"},
      {"cut inside array items", [](Bytes& b) { b.resize(kPurchasedItems + 1); }, kPurchasedArray + kArrayLength,
       "more than the 1 bytes left"},
      {"cut before MessageEnd", [](Bytes& b) { b.pop_back(); }, kMessageEnd, "ends before its MessageEnd"},
      {"bytes after MessageEnd", [](Bytes& b) { b.push_back(0); }, kMessageEnd + 1, "1 bytes follow the MessageEnd"},
      {"another format version", [](Bytes& b) { PutInt32(b, kHeaderVersion, 2); }, kHeaderVersion,
       "format version 2.0"},
      {"root id 0", [](Bytes& b) { PutInt32(b, kHeaderRootId, 0); }, kHeaderRootId, "not positive"},
      {"header names another root", [](Bytes& b) { PutInt32(b, kHeaderRootId, 5); }, kClassObjectId,
       "names object 5 as the root"},
      {"root of another class", [](Bytes& b) { Put(b, kClassName + 8, {'X'}); }, kClassName,
       "the root is a 'SaveDatX', not a SaveData"},
      {"root named with a terminal escape",
       [](Bytes& b) {
         // Replaces the last two letters of "SaveData". The expected message shows the control
         // byte as the text \x1b, so a name from a file cannot send raw escape codes to a
         // terminal.
         Put(b, kClassName + 7, {0x1b, 'c'});
       },
       kClassName, "the root is a 'SaveDa\\x1bc', not a SaveData"},
      {"23 members", [](Bytes& b) { PutInt32(b, kMemberCount, 23); }, kMemberCount, "the file lists 23"},
      {"member of another name", [](Bytes& b) { Put(b, kAdCounterName + 9, {'X'}); }, kAdCounterName,
       "member 'adCounteX' where 'adCounter' was expected"},
      {"members in another order",
       [](Bytes& b) {
         // Both names have 8 letters and so take 9 bytes with their length, which lets them trade
         // places without moving anything else. The slice saves the first name before it is
         // overwritten.
         const Bytes currency = Slice(b, kCurrencyName, 9);
         std::copy(b.begin() + kGemCountName, b.begin() + kGemCountName + 9, b.begin() + kCurrencyName);
         std::copy(currency.begin(), currency.end(), b.begin() + kGemCountName);
       },
       kCurrencyName, "member 'gemCount' where 'currency' was expected"},
      {"a scalar declared as an array", [](Bytes& b) { Put(b, kBinaryTypes, {7}); }, kBinaryTypes,
       "member 'policyAccepted' has binary type 0x07, expected 0x00"},
      {"an array declared as a string", [](Bytes& b) { Put(b, kBinaryTypes + 12, {1}); }, kBinaryTypes + 12,
       "member 'purchased' has binary type 0x01"},
      {"a double declared as a float", [](Bytes& b) { Put(b, kPrimitiveTypes + 2, {11}); }, kPrimitiveTypes + 2,
       "member 'currency' has primitive type 0x0b, not Double"},
      {"a Boolean array declared as Int32 items", [](Bytes& b) { Put(b, kPrimitiveTypes + 12, {8}); },
       kPrimitiveTypes + 12, "member 'purchased' has primitive type 0x08, not Boolean[]"},
      {"library id never seen", [](Bytes& b) { PutInt32(b, kClassLibraryId, 3); }, kClassLibraryId,
       "library id 3 names no library record that came before"},
      {"class of another library", [](Bytes& b) { Put(b, kLibraryNameText + 8, {'X'}); }, kClassLibraryId,
       "belongs to library 'RavelmooX, Version"},
      {"a NaN best time",
       [](Bytes& b) {
         // Read from the low byte up this is 0x7fc00000, a quiet NaN.
         Put(b, kHighestScoreValue, {0, 0, 0xc0, 0x7f});
       },
       kHighestScoreValue, "highestScore is NaN"},
      {"a negative NaN timer",
       [](Bytes& b) {
         // 0xffc00001 has the sign bit and an extra low bit set, so a check against a single NaN
         // pattern would miss it.
         Put(b, kAdTimerValue, {1, 0, 0xc0, 0xff});
       },
       kAdTimerValue, "adTimer is NaN"},
      {"infinite cash",
       [](Bytes& b) {
         // 0x7ff0000000000000, positive infinity as a double: all exponent bits set and no
         // fraction.
         Put(b, kCurrencyValue, {0, 0, 0, 0, 0, 0, 0xf0, 0x7f});
       },
       kCurrencyValue, "currency is infinite"},
      {"an infinitely bad best time",
       [](Bytes& b) {
         // 0xff800000, negative infinity as a float, so the check has to cover both signs.
         Put(b, kHighestScoreValue, {0, 0, 0x80, 0xff});
       },
       kHighestScoreValue, "highestScore is infinite"},
      {"Boolean byte 2", [](Bytes& b) { Put(b, kPolicyAccepted, {2}); }, kPolicyAccepted,
       "policyAccepted is a Boolean byte 2, not 0 or 1"},
      {"Boolean item 255", [=](Bytes& b) { Put(b, kPurchasedItems + 1, {0xff}); }, kPurchasedItems + 1,
       "purchased is a Boolean byte 255"},
      {"array length past the file", [](Bytes& b) { PutInt32(b, kPrimaryColorArray + kArrayLength, 0x7fffffff); },
       kPrimaryColorArray + kArrayLength, "is 2147483647, more than the"},
      {"array length negative", [](Bytes& b) { PutInt32(b, kPrimaryColorArray + kArrayLength, -1); },
       kPrimaryColorArray + kArrayLength, "is negative (-1)"},
      {"array items of another type", [](Bytes& b) { Put(b, kPurchasedArray + kArrayItemType, {8}); },
       kPurchasedArray + kArrayItemType, "primitive type 0x08, but member 'purchased' is Boolean[]"},
      {"reference never resolved", [](Bytes& b) { Erase(b, kEnvPurchasedArray, 12); }, kEnvPurchasedArray,
       "member 'envPurchased' refers to object 8, which the file never defines"},
      {"array referred to by no member", [](Bytes& b) { PutInt32(b, kEnvPurchasedArray + kArrayId, 9); },
       kEnvPurchasedArray + kArrayId, "array object 9 is referred to by no member"},
      {"array id repeated", [](Bytes& b) { PutInt32(b, kPrimaryColorArray + kArrayId, 3); },
       kPrimaryColorArray + kArrayId, "object id 3 is used twice"},
      {"array id of the library", [](Bytes& b) { PutInt32(b, kPurchasedArray + kArrayId, 2); },
       kPurchasedArray + kArrayId, "object id 2 is used twice"},
      {"reference to the library", [](Bytes& b) { PutInt32(b, kPurchasedReference + 1, 2); }, kPurchasedReference + 1,
       "refers to object 2, which is no array"},
      {"reference to object 0", [](Bytes& b) { PutInt32(b, kPurchasedReference + 1, 0); }, kPurchasedReference + 1,
       "refers to object 0"},
      {"library id repeated",
       [](Bytes& b) {
         // The inserted library takes id 2, which the first one already has. Its id field follows
         // the type byte, hence the expected offset of kClassRecord + 1.
         Insert(b, kClassRecord, {0x0c, 0x02, 0, 0, 0, 0x05, 'O', 't', 'h', 'e', 'r'});
       },
       kClassRecord + 1, "object id 2 is used twice"},
      {"negative class id", [](Bytes& b) { PutInt32(b, kClassObjectId, -1); }, kClassObjectId,
       "object id is -1; object ids are positive"},
      {"a multiple null for one member", [](Bytes& b) { Put(b, kActiveAchNull, {0x0d}); }, kActiveAchNull,
       "member 'activeAch' holds record type 0x0d"},
      {"an array inline instead of a reference", [](Bytes& b) { Put(b, kPurchasedReference, {0x0f}); },
       kPurchasedReference, "member 'purchased' holds record type 0x0f"},
      {"a record kind we do not read", [](Bytes& b) { Put(b, kMessageEnd, {0x06}); }, kMessageEnd,
       "record type 0x06 is not one a save file holds"},
      {"a second class record", [](Bytes& b) { Put(b, kMessageEnd, {0x05}); }, kMessageEnd, "a second class record"},
      {"an array before the record", [](Bytes& b) { Insert(b, kClassRecord, Slice(b, kPurchasedArray, 13)); },
       kClassRecord, "an array record before the SaveData record"},
      {"MessageEnd before the record",
       [](Bytes& b) {
         b.resize(kClassRecord);
         b.push_back(0x0b);
       },
       kClassRecord, "MessageEnd before the SaveData record"},
      {"string length over 31 bits",
       [](Bytes& b) {
         Erase(b, kLibraryNameLength, 1);
         // Four groups of 7 one-bits and a last group of 0x0f give 28 + 4 = 32 one-bits, one more
         // than a non-negative Int32 can hold.
         Insert(b, kLibraryNameLength, {0xff, 0xff, 0xff, 0xff, 0x0f});
       },
       kLibraryNameLength, "does not fit in 31 bits"},
      {"string length of six groups",
       [](Bytes& b) {
         Erase(b, kLibraryNameLength, 1);
         // Five bytes announce a successor, so a sixth group follows. It would start at bit 35,
         // and the reader must stop instead of shifting that far.
         Insert(b, kLibraryNameLength, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
       },
       kLibraryNameLength, "does not fit in 31 bits"},
      {"string length of 2 GiB",
       [](Bytes& b) {
         Erase(b, kLibraryNameLength, 1);
         // With 0x07 as the last group the value is 2^31 - 1, the largest length allowed. It
         // passes the 31-bit rule and has to be caught by comparing it with the bytes left, before
         // anything of that size is read.
         Insert(b, kLibraryNameLength, {0xff, 0xff, 0xff, 0xff, 0x07});
       },
       kLibraryNameLength, "is 2147483647 bytes long, past the end of the file"},
  };
  for (const Case& bad : cases) {
    Bytes bytes = GoodSaveBytes();
    bad.change(bytes);
    const SaveDecodeResult read = SaveDataCodec::Decode(bytes);
    // EXPECT rather than ASSERT, so one failing case does not hide the results of those after it.
    EXPECT_FALSE(read.data) << bad.name;
    EXPECT_THAT(read.error, HasSubstr(bad.fragment)) << bad.name;
    EXPECT_EQ(read.errorOffset, bad.offset) << bad.name << ": " << read.error;
  }
}

}  // namespace
}  // namespace ravelmoor::testing
